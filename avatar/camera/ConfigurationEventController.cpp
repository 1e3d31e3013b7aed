/*
 * Connects one configuration's mode event to the callback lists set up per mode. Creation adds a
 * callback that captures this component, and destruction removes it by the id kept from creation.
 */
#include "avatar/camera/ConfigurationEventController.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

void ConfigurationEventController::ConfigurationEvent::Describe(eng::TypeInfo<ConfigurationEvent>& t) {
    t.Name("ConfigurationEventController.ConfigurationEvent");
    t.Field("name", &ConfigurationEvent::name);
    t.Field("Event", &ConfigurationEvent::Event);
}

void ConfigurationEventController::Describe(eng::TypeInfo<ConfigurationEventController>& t) {
    using C = ConfigurationEventController;
    t.Field("Configuration", &C::Configuration);
    t.Field("ModeEvents", &C::ModeEvents);
    t.Method("OnModeSwitched", &C::OnModeSwitched);
}

void ConfigurationEventController::OnCreate() {
    ComponentBaseConfiguration* configuration = Configuration.get();
    // Nothing is subscribed then, and a Configuration assigned after creation is not picked up.
    if (!configuration) return;
    // Kept apart from the public Configuration, which can be pointed elsewhere later: the id must
    // go back to the list that issued it.
    subscribed = configuration;
    subscription =
        configuration->OnActiveModeSwitched.Add([this](const std::string& mode) { OnModeSwitched(mode); });
}

void ConfigurationEventController::OnDestroyed() {
    if (ComponentBaseConfiguration* configuration = subscribed.get())
        configuration->OnActiveModeSwitched.Remove(subscription);
}

void ConfigurationEventController::OnModeSwitched(const std::string& mode) {
    eng::Log::Info("Active mode = " + mode);
    for (ConfigurationEvent& e : ModeEvents) {
        if (e.name == mode) {
            e.Event.Invoke();
            return;
        }
    }
}
