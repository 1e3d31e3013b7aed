/*
 * Registers the mode's fields and property and gives the base setter, which stores the name before
 * raising the event and raises it even when the name is unchanged.
 */
#include "avatar/camera/ComponentBaseConfiguration.h"

#include "engine/reflect/TypeRegistry.h"

void ComponentBaseConfiguration::Describe(eng::TypeInfo<ComponentBaseConfiguration>& t) {
    using C = ComponentBaseConfiguration;
    t.Field("OnActiveModeSwitched", &C::OnActiveModeSwitched);
    t.Field("ActiveMode", &C::ActiveMode);
    t.Property("activeMode", &C::activeMode, &C::setActiveMode);
}

void ComponentBaseConfiguration::setActiveMode(const std::string& value) {
    activeModeStorage = value;
    RaiseModeSwitched(activeModeStorage);
}
