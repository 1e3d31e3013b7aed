/*
 * Pushes the colour fields to the renderer each frame, so a changed field shows at the next update
 * without a setter. The first frame decides which of two paths OnUpdate takes: line renderer or
 * material slot.
 */
#include "avatar/objects/ObjectColorVisual.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void ObjectColorVisual::Describe(eng::TypeInfo<ObjectColorVisual>& t) {
    using V = ObjectColorVisual;
    t.Field("MaterialSlot", &V::MaterialSlot);
    t.Field("AlbedoColor", &V::AlbedoColor);
    t.Field("EmissionColor", &V::EmissionColor);
    t.Field("EmissionPower", &V::EmissionPower);
    t.Field("renderer", &V::renderer);
    t.Field("lineRenderer", &V::lineRenderer);
}

void ObjectColorVisual::OnFirstFrame() {
    renderer = GetComponent<eng::Renderer>();
    // The cast gives null for any other renderer, which sends OnUpdate down the material path.
    lineRenderer = dynamic_cast<eng::LineRenderer*>(renderer.get());
}

void ObjectColorVisual::OnUpdate() {
    if (eng::LineRenderer* line = lineRenderer.get()) {
        line->startColor = AlbedoColor;
        line->endColor = AlbedoColor;
        return;
    }
    eng::Renderer* r = renderer.get();
    // The negative check must come before the cast to size_t below, where -1 would become a huge
    // index.
    if (!r || MaterialSlot < 0 || MaterialSlot >= r->materialCount()) return;
    const auto& materials = r->materials();
    eng::Material* m = materials[static_cast<size_t>(MaterialSlot)].get();
    if (!m) return;
    const eng::Color e = EmissionColor;
    m->setColor(AlbedoColor);
    // A channel of 0.5 at power 3 is passed as 1.5, with no clamping here; power 0 passes zero in
    // all channels.
    m->SetColor(eng::Material::kEmissionColor, eng::Color(e.r * EmissionPower, e.g * EmissionPower,
                                                          e.b * EmissionPower, e.a * EmissionPower));
}
