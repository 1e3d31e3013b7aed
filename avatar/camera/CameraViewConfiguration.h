// An avatar's camera modes: named settings for the player's view camera (where it pivots, how its
// up and forward axes are derived, how far it stays back, how the view is limited and re-centred,
// which field of view it uses), and which one is active.
//
// Setting `activeMode` finds the CameraViewController among this object's children (itself
// included) and hands it a copy of the chosen mode's settings. A name that no mode has keeps the
// current mode when that one is valid, and otherwise falls back to the first entry; without a view
// camera below, or without any mode, nothing changes. After a mode was handed over,
// OnActiveModeSwitched fires with the active mode's name.
//
// Some modes form the player's selection cycle (IsInSelectionCycle); SelectInCycle steps through
// them, skipping the others, and ReturnToCycle goes back to the cycle position after gameplay set a
// mode outside it. `cycleActiveMode` is the player's position; it is independent of ActiveMode. A
// position on a mode outside the cycle (or outside the list) blocks both until it is changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "avatar/camera/ComponentBaseConfiguration.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Transform.h"

class CameraViewController;

namespace eng {
template <class E>
class EnumInfo;
}  // namespace eng

class CameraViewConfiguration final : public ComponentBaseConfiguration {
public:
    // One camera mode's settings; their use is described with CameraViewController.
    struct CameraConfiguration {
        enum class UpAxisSource {
            GlobalUp = 0,
            NegativeConstantForce = 1,
            AvatarUp = 2,
            NegativePhysicsGravity = 3,
            OriginUp = 4
        };
        enum class ForwardAxisSource {
            GlobalForward = 0,
            TrackParentDelta = 1,
            AvatarForward = 2,
            AvatarParentForward = 3,
            OriginForward = 4
        };
        enum class AutofollowMode { None = 0, AvatarVelocity = 1, ZeroRotation = 2 };

        bool IsInSelectionCycle = false;
        eng::Handle<eng::Transform> Origin;
        UpAxisSource OriginUpSource = UpAxisSource::GlobalUp;
        ForwardAxisSource OriginForwardSource = ForwardAxisSource::GlobalForward;
        float OriginSlerp = 1;
        float Distance = 0;
        float FocusDistance = 50;
        float DistanceLerp = 0;
        AutofollowMode Autofollow = AutofollowMode::None;
        float AutofollowLerp = 0;
        float AutofollowTimeout = 3;
        eng::Vec2 XLimit{-180, 180};
        eng::Vec2 YLimit{-70, 70};
        float FOV = 0;
        float FOVLerp = 0;

        static void Describe(eng::TypeInfo<CameraConfiguration>& t);
    };

    struct Entry : ConfigurationBase<CameraConfiguration> {
        static void Describe(eng::TypeInfo<Entry>& t);
    };

    std::vector<Entry> Configurations;
    eng::Handle<CameraViewController> camController;
    int cycleActiveMode = 0;

    // Out of line: the view camera's type is complete only there.
    CameraViewConfiguration();
    CameraViewConfiguration(const CameraViewConfiguration& other);

    std::string activeMode() const override { return ActiveMode; }
    void setActiveMode(const std::string& value) override;

    // The settings of the first mode with exactly that name, or null.
    const CameraConfiguration* operator[](std::string_view key) const;

    void SelectInCycle(bool scrollForward);
    void ReturnToCycle();

    static void Describe(eng::TypeInfo<CameraViewConfiguration>& t);

private:
    // The cycle position's entry when it takes part in the cycle, else null.
    const Entry* CycleEntry() const;
};

void Describe(eng::EnumInfo<CameraViewConfiguration::CameraConfiguration::UpAxisSource>& e);
void Describe(eng::EnumInfo<CameraViewConfiguration::CameraConfiguration::ForwardAxisSource>& e);
void Describe(eng::EnumInfo<CameraViewConfiguration::CameraConfiguration::AutofollowMode>& e);
