/*
 * Registers the part's fields and the ranges their values must keep.
 */
#include "game/effects/RagdollPart.h"

#include "engine/reflect/TypeRegistry.h"

void RagdollPart::Describe(eng::TypeInfo<RagdollPart>& t) {
    t.Field("bone", &RagdollPart::bone);
    t.Field("parent", &RagdollPart::parent);
    t.Field("center", &RagdollPart::center);
    t.Field("radius", &RagdollPart::radius, eng::Rule().Above(0));
    t.Field("length", &RagdollPart::length, eng::Rule().AtLeast(0));
    t.Field("mass", &RagdollPart::mass, eng::Rule().Above(0));
    // BuildParts applies the twist limit in both directions, so 180 already spans a full turn.
    t.Field("swingLimit", &RagdollPart::swingLimit, eng::Rule().AtLeast(0).AtMost(180));
    t.Field("twistLimit", &RagdollPart::twistLimit, eng::Rule().AtLeast(0).AtMost(180));
}
