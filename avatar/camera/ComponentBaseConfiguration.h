// The common base of mode-switched configurations: a component holding several named sets of
// settings (modes) for one behaviour, and the name of the active one.
//
// `activeMode` is virtual. The base keeps what was last written in a storage of its own, apart from
// the designer field `ActiveMode`; derived configurations replace both the reading and the writing
// and apply the chosen set. Every setter raises OnActiveModeSwitched after the mode took effect, with
// the name of the mode that became active, so that listeners (ConfigurationEventController) hear
// each switch. Sets of settings are stored as key/value records (ConfigurationBase<T>).
#pragma once

#include <string>

#include "avatar/input/AvatarEvent.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ComponentBaseConfiguration : public eng::Component {
public:
    // Callback list taking the name of the mode switched to.
    using ModeSwitchedEvent = AvatarEvent<std::string>;

    // One mode: its name and its settings. Derived configurations describe a concrete entry type.
    template <class T>
    struct ConfigurationBase {
        std::string key;
        T value{};
    };

    ModeSwitchedEvent OnActiveModeSwitched;
    std::string ActiveMode;

    ComponentBaseConfiguration() = default;
    ComponentBaseConfiguration(const ComponentBaseConfiguration& other) = default;

    virtual std::string activeMode() const { return activeModeStorage; }
    virtual void setActiveMode(const std::string& value);

    static void Describe(eng::TypeInfo<ComponentBaseConfiguration>& t);

protected:
    void RaiseModeSwitched(const std::string& mode) { OnActiveModeSwitched.Invoke(mode); }

private:
    std::string activeModeStorage;
};
