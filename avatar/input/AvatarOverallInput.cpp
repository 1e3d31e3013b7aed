/*
 * Implements the virtual inputs, which turn repeated state writes into press and release events,
 * and the avatar that publishes them by name. The designer list Inputs owns the records through
 * shared pointers, and the map built by the first inputs() call shares those same records. Press
 * state and player presence work alike: the new value is compared with the stored one, and the
 * callbacks run before it is stored.
 */
#include "avatar/input/AvatarOverallInput.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

using VirtualInput = AvatarOverallInput::VirtualInputComponent;

void Describe(eng::EnumInfo<VirtualInput::InputType>& e) {
    e.Name("VirtualInputComponent.InputType");
    e.Value("Button", VirtualInput::InputType::Button);
    e.Value("Axis", VirtualInput::InputType::Axis);
    e.Value("Direction", VirtualInput::InputType::Direction);
}

void VirtualInput::Describe(eng::TypeInfo<VirtualInputComponent>& t) {
    t.Field("Type", &VirtualInputComponent::Type);
    t.Field("Direction", &VirtualInputComponent::Direction);
    t.Field("Axis", &VirtualInputComponent::Axis);
    t.Field("OnPress", &VirtualInputComponent::OnPress);
    t.Field("OnRelease", &VirtualInputComponent::OnRelease);
    t.Field("lastIsPressed", &VirtualInputComponent::lastIsPressed);
    // Writes through this property run the setter and so raise the events; a write to the
    // lastIsPressed field does not.
    t.Property("isPressed", &VirtualInputComponent::isPressed, &VirtualInputComponent::setIsPressed);
}

// Starting released, the writes true, true, false raise OnPress, nothing, then OnRelease.
void VirtualInput::setIsPressed(bool value) {
    const bool was = lastIsPressed;
    if (value && !was) OnPress.Invoke();
    if (!value && was) OnRelease.Invoke();
    // Stored after the callbacks, so isPressed() read inside OnPress is still false.
    lastIsPressed = value;
}

void VirtualInput::Reset() {
    Axis = 0;
    Direction = {};
    // Goes through the setter to raise OnRelease, and comes last so that its callbacks already see
    // the cleared axis and direction.
    setIsPressed(false);
}

void AvatarOverallInput::InputEntry::Describe(eng::TypeInfo<InputEntry>& t) {
    t.Field("key", &InputEntry::key);
    t.Field("value", &InputEntry::value);
}

// The pointer does not keep the record alive; a reader that may outlive the avatar takes the
// shared one from Get.
VirtualInput* AvatarOverallInput::InputsMap::Find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : entries_[it->second].second.get();
}

std::shared_ptr<VirtualInput> AvatarOverallInput::InputsMap::Get(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

bool AvatarOverallInput::InputsMap::Add(const std::string& name, std::shared_ptr<VirtualInput> record) {
    // The size before the push is the position the new entry will get, so the third name maps to
    // 2. Entries are only ever appended, which keeps the stored positions right.
    if (!index_.emplace(name, entries_.size()).second) return false;
    entries_.emplace_back(name, std::move(record));
    return true;
}

void AvatarOverallInput::Describe(eng::TypeInfo<AvatarOverallInput>& t) {
    t.Field("hasPlayer", &AvatarOverallInput::hasPlayer);
    t.Field("OnPlayerEnter", &AvatarOverallInput::OnPlayerEnter);
    t.Field("OnPlayerExit", &AvatarOverallInput::OnPlayerExit);
    t.Field("CameraPosition", &AvatarOverallInput::CameraPosition);
    t.Field("LookRotation", &AvatarOverallInput::LookRotation);
    t.Field("LookPosition", &AvatarOverallInput::LookPosition);
    t.Field("AvatarLayoutPrefab", &AvatarOverallInput::AvatarLayoutPrefab);
    t.Field("Inputs", &AvatarOverallInput::Inputs);
    t.Property("HasPlayer", &AvatarOverallInput::HasPlayer, &AvatarOverallInput::setHasPlayer);
}

// The name map is not copied: it would lead to the original's records. The copy builds its own at
// its first inputs() call. Copying hasPlayer raises no event.
AvatarOverallInput::AvatarOverallInput(const AvatarOverallInput& other)
    : eng::Component(other),
      hasPlayer(other.hasPlayer),
      OnPlayerEnter(other.OnPlayerEnter),
      OnPlayerExit(other.OnPlayerExit),
      CameraPosition(other.CameraPosition),
      LookRotation(other.LookRotation),
      LookPosition(other.LookPosition),
      AvatarLayoutPrefab(other.AvatarLayoutPrefab),
      Inputs(other.Inputs) {
    // A copy is another avatar: its inputs are records of its own.
    for (InputEntry& e : Inputs)
        if (e.value) e.value = std::make_shared<VirtualInputComponent>(*e.value);
}

void AvatarOverallInput::setHasPlayer(bool value) {
    if (value == hasPlayer) return;
    if (value)
        OnPlayerEnter.Invoke();
    else
        OnPlayerExit.Invoke();
    hasPlayer = value;
}

const AvatarOverallInput::InputsMap& AvatarOverallInput::inputs() {
    // The map is built once and never replaced, so the returned reference holds as long as the
    // avatar does.
    if (inputsMap) return *inputsMap;
    inputsMap = std::make_unique<InputsMap>();
    for (const InputEntry& e : Inputs) {
        // Skipped before its name is taken, so a later entry with the same key and a record still
        // gets in.
        if (!e.value) {
            eng::Log::Warning("AvatarOverallInput on '" + object().name() + "': input '" + e.key +
                              "' has no record and is left out");
            continue;
        }
        if (!inputsMap->Add(e.key, e.value))
            eng::Log::Warning("AvatarOverallInput on '" + object().name() + "': input '" + e.key +
                              "' is defined twice; the first one is used");
    }
    return *inputsMap;
}
