// Designer callbacks per mode: listens to a configuration's mode switches and, on each, writes
// "Active mode = <name>" to the debug log and invokes the callbacks of the first ModeEvents entry
// whose name is exactly the new mode's (none: only the log line).
//
// It subscribes once, at creation, and unsubscribes when destroyed, so a configuration that outlives
// it never calls into a dead component.
#pragma once

#include <string>
#include <vector>

#include "avatar/camera/ComponentBaseConfiguration.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"

class ConfigurationEventController final : public eng::Component {
public:
    struct ConfigurationEvent {
        std::string name;
        AvatarEvent<> Event;
        static void Describe(eng::TypeInfo<ConfigurationEvent>& t);
    };

    eng::Handle<ComponentBaseConfiguration> Configuration;
    std::vector<ConfigurationEvent> ModeEvents;

    ConfigurationEventController() = default;
    ConfigurationEventController(const ConfigurationEventController& other)
        : eng::Component(other), Configuration(other.Configuration), ModeEvents(other.ModeEvents) {}

    void OnModeSwitched(const std::string& mode);

    static void Describe(eng::TypeInfo<ConfigurationEventController>& t);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    eng::Handle<ComponentBaseConfiguration> subscribed;
    eng::CallbackId subscription{};
};
