/*
 * Keeps a list of named camera settings and hands the chosen one to the view camera. Every switch
 * goes through setActiveMode, whether it comes from the reflected property, SelectInCycle or
 * ReturnToCycle, so name fallback, handover and notification happen in one place. The cycle
 * methods work on an index into the list and pass on that entry's key; CycleEntry is their common
 * guard. The remaining functions register the types and their members for reflection.
 */
#include "avatar/camera/CameraViewConfiguration.h"

#include <memory>

#include "avatar/camera/CameraViewController.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

using CameraConfiguration = CameraViewConfiguration::CameraConfiguration;

void Describe(eng::EnumInfo<CameraConfiguration::UpAxisSource>& e) {
    using U = CameraConfiguration::UpAxisSource;
    e.Name("CameraConfiguration.UpAxisSource");
    e.Value("GlobalUp", U::GlobalUp);
    e.Value("NegativeConstantForce", U::NegativeConstantForce);
    e.Value("AvatarUp", U::AvatarUp);
    e.Value("NegativePhysicsGravity", U::NegativePhysicsGravity);
    e.Value("OriginUp", U::OriginUp);
}

void Describe(eng::EnumInfo<CameraConfiguration::ForwardAxisSource>& e) {
    using F = CameraConfiguration::ForwardAxisSource;
    e.Name("CameraConfiguration.ForwardAxisSource");
    e.Value("GlobalForward", F::GlobalForward);
    e.Value("TrackParentDelta", F::TrackParentDelta);
    e.Value("AvatarForward", F::AvatarForward);
    e.Value("AvatarParentForward", F::AvatarParentForward);
    e.Value("OriginForward", F::OriginForward);
}

void Describe(eng::EnumInfo<CameraConfiguration::AutofollowMode>& e) {
    using A = CameraConfiguration::AutofollowMode;
    e.Name("CameraConfiguration.AutofollowMode");
    e.Value("None", A::None);
    e.Value("AvatarVelocity", A::AvatarVelocity);
    e.Value("ZeroRotation", A::ZeroRotation);
}

void CameraConfiguration::Describe(eng::TypeInfo<CameraConfiguration>& t) {
    using C = CameraConfiguration;
    t.Name("CameraViewConfiguration.CameraConfiguration");
    t.Field("IsInSelectionCycle", &C::IsInSelectionCycle);
    t.Field("Origin", &C::Origin);
    t.Field("OriginUpSource", &C::OriginUpSource);
    t.Field("OriginForwardSource", &C::OriginForwardSource);
    t.Field("OriginSlerp", &C::OriginSlerp);
    t.Field("Distance", &C::Distance);
    t.Field("FocusDistance", &C::FocusDistance);
    t.Field("DistanceLerp", &C::DistanceLerp);
    t.Field("Autofollow", &C::Autofollow);
    t.Field("AutofollowLerp", &C::AutofollowLerp);
    t.Field("AutofollowTimeout", &C::AutofollowTimeout);
    t.Field("XLimit", &C::XLimit);
    t.Field("YLimit", &C::YLimit);
    t.Field("FOV", &C::FOV);
    t.Field("FOVLerp", &C::FOVLerp);
}

void CameraViewConfiguration::Entry::Describe(eng::TypeInfo<Entry>& t) {
    t.Name("CameraViewConfiguration.Entry");
    t.Field("key", &Entry::key);
    t.Field("value", &Entry::value);
}

void CameraViewConfiguration::Describe(eng::TypeInfo<CameraViewConfiguration>& t) {
    using C = CameraViewConfiguration;
    t.Base<ComponentBaseConfiguration>();
    t.Field("Configurations", &C::Configurations);
    t.Field("camController", &C::camController);
    t.Field("cycleActiveMode", &C::cycleActiveMode);
    t.Property("activeMode", &C::activeMode, &C::setActiveMode);
    t.Method("SelectInCycle", &C::SelectInCycle);
    t.Method("ReturnToCycle", &C::ReturnToCycle);
}

CameraViewConfiguration::CameraViewConfiguration() = default;
CameraViewConfiguration::CameraViewConfiguration(const CameraViewConfiguration& other) = default;

const CameraConfiguration* CameraViewConfiguration::operator[](std::string_view key) const {
    // With duplicate keys the first entry wins, so a later one cannot be reached by name. The
    // returned pointer points into Configurations and is invalid once the vector reallocates.
    for (const Entry& e : Configurations)
        if (e.key == key) return &e.value;
    return nullptr;
}

void CameraViewConfiguration::setActiveMode(const std::string& value) {
    CameraViewController* controller = GetComponentInChildren<CameraViewController>();
    camController = controller;
    if (!controller || Configurations.empty()) return;
    // With modes "Near" and "Far" and "Far" active, asking for "Side" keeps "Far". If the active
    // name had been removed from the list, "Near" would be taken as the first entry.
    if ((*this)[value])
        ActiveMode = value;
    else if (!(*this)[ActiveMode])
        ActiveMode = Configurations.front().key;
    // The lookup cannot return null here: each path above leaves ActiveMode naming an existing
    // entry. The controller gets a fresh copy, so later edits to Configurations reach it only when
    // a mode is set again.
    controller->Mode = std::make_shared<CameraConfiguration>(*(*this)[ActiveMode]);
    // Raised last, so listeners already find the new settings in the controller. It is also raised
    // when the mode stays the same.
    RaiseModeSwitched(ActiveMode);
}

const CameraViewConfiguration::Entry* CameraViewConfiguration::CycleEntry() const {
    if (cycleActiveMode < 0 || cycleActiveMode >= static_cast<int>(Configurations.size())) return nullptr;
    const Entry& e = Configurations[static_cast<size_t>(cycleActiveMode)];
    return e.value.IsInSelectionCycle ? &e : nullptr;
}

void CameraViewConfiguration::SelectInCycle(bool scrollForward) {
    // This guard also keeps the loop below finite and the modulo valid: it proves that the list is
    // not empty and that at least one entry takes part in the cycle.
    if (!CycleEntry()) return;
    const int count = static_cast<int>(Configurations.size());
    // The start takes part in the cycle, so the walk ends at the latest back on it.
    do {
        // Stepping back adds count - 1 instead of subtracting 1, because % keeps the sign of a
        // negative left operand in C++. With 3 modes, going back from 0 gives (0 + 2) % 3 = 2.
        cycleActiveMode = (cycleActiveMode + (scrollForward ? 1 : count - 1)) % count;
    } while (!Configurations[static_cast<size_t>(cycleActiveMode)].value.IsInSelectionCycle);
    setActiveMode(Configurations[static_cast<size_t>(cycleActiveMode)].key);
}

void CameraViewConfiguration::ReturnToCycle() {
    if (const Entry* e = CycleEntry()) setActiveMode(e->key);
}
