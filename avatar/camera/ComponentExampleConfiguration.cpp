/*
 * Registers the named vectors with the type registry and finds one by a linear scan in list order.
 */
#include "avatar/camera/ComponentExampleConfiguration.h"

#include "engine/reflect/TypeRegistry.h"

void ComponentExampleConfiguration::Entry::Describe(eng::TypeInfo<Entry>& t) {
    t.Name("ComponentExampleConfiguration.Entry");
    t.Field("key", &Entry::key);
    t.Field("value", &Entry::value);
}

void ComponentExampleConfiguration::Describe(eng::TypeInfo<ComponentExampleConfiguration>& t) {
    t.Base<ComponentBaseConfiguration>();
    t.Field("Configurations", &ComponentExampleConfiguration::Configurations);
}

// The active mode plays no part in the lookup: a caller that wants its value passes that name
// itself.
eng::Vec3 ComponentExampleConfiguration::operator[](std::string_view key) const {
    for (const Entry& e : Configurations)
        if (e.key == key) return e.value;
    return {};
}
