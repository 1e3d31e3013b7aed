// An avatar: anything the player can control (a character, a vehicle, a seat). It publishes named,
// device-independent virtual inputs (buttons, axes, two-dimensional directions) that input sources
// and the routing layer write and the avatar's behaviour components read by name, and the view
// values the view camera writes (where the camera is, where it looks, its rotation).
//
// The name map is built from `Inputs` on the first read of `inputs()` and is a snapshot: entries
// added to `Inputs` later are not in it. Input names should be unique; when one repeats, the first
// entry keeps the name, the later one is left out and one warning names the avatar and the input.
// An entry without a record is left out the same way. Readers hold on to the records they look up:
// records are shared, never copied, so a value written through one holder is seen by every other.
// A copy of the avatar (a template instance) gets records of its own.
//
// `HasPlayer` is switched by the player's camera rig; the enter and exit events fire only on a
// change, before the new value is stored.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "avatar/input/AvatarEvent.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeInfo;
template <class E>
class EnumInfo;
}  // namespace eng

class AvatarOverallInput final : public eng::Component {
public:
    // One virtual input, and the output record of every input source and hub.
    class VirtualInputComponent {
    public:
        enum class InputType { Button = 0, Axis = 1, Direction = 2 };

        InputType Type = InputType::Button;
        eng::Vec2 Direction;
        float Axis = 0;
        AvatarEvent<> OnPress;
        AvatarEvent<> OnRelease;
        bool lastIsPressed = false;

        bool isPressed() const { return lastIsPressed; }
        // OnPress on a change to pressed, OnRelease on a change to released; writers set it every step.
        void setIsPressed(bool value);
        // Axis 0, direction (0, 0), released (the release event fires when it was pressed).
        void Reset();

        static void Describe(eng::TypeInfo<VirtualInputComponent>& t);
    };

    struct InputEntry {
        std::string key;
        std::shared_ptr<VirtualInputComponent> value = std::make_shared<VirtualInputComponent>();

        static void Describe(eng::TypeInfo<InputEntry>& t);
    };

    // Input names to records, in the order of `Inputs`.
    class InputsMap {
    public:
        using Entry = std::pair<std::string, std::shared_ptr<VirtualInputComponent>>;

        // The record of that name, or null.
        VirtualInputComponent* Find(std::string_view name) const;
        std::shared_ptr<VirtualInputComponent> Get(std::string_view name) const;
        bool Contains(std::string_view name) const { return Find(name) != nullptr; }
        // False (nothing changed) when the name is already in the map.
        bool Add(const std::string& name, std::shared_ptr<VirtualInputComponent> record);
        size_t size() const { return entries_.size(); }
        auto begin() const { return entries_.begin(); }
        auto end() const { return entries_.end(); }

    private:
        std::vector<Entry> entries_;
        std::unordered_map<std::string, size_t> index_;
    };

    AvatarOverallInput() = default;
    AvatarOverallInput(const AvatarOverallInput& other);

    bool hasPlayer = false;
    AvatarEvent<> OnPlayerEnter;
    AvatarEvent<> OnPlayerExit;
    eng::Vec3 CameraPosition;
    eng::Quat LookRotation;
    eng::Vec3 LookPosition;
    eng::TemplateRef AvatarLayoutPrefab;
    std::vector<InputEntry> Inputs;

    bool HasPlayer() const { return hasPlayer; }
    void setHasPlayer(bool value);

    // The name map, built on the first call.
    const InputsMap& inputs();

    static void Describe(eng::TypeInfo<AvatarOverallInput>& t);

private:
    std::unique_ptr<InputsMap> inputsMap;
};

void Describe(eng::EnumInfo<AvatarOverallInput::VirtualInputComponent::InputType>& e);
