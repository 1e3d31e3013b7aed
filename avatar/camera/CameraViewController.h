// The player's view camera, on the camera rig next to PlayerCameraController, under the avatar the
// player controls. Its settings are the active camera mode (`Mode`, handed over by the avatar's
// CameraViewConfiguration).
//
// Every frame it derives the mode's reference orientation (up and forward from the world, gravity,
// a constant force, the avatar root, its parent or the pivot), turns the view by the avatar's
// view-delta input within the mode's limits, re-centres the view after a timeout without input when
// the mode asks for it, and writes the look rotation and the aimed-at point (a ray of FocusDistance
// from the pivot) into the controlled avatar. After all per-frame updates it places the rig behind
// the pivot at the mode's distance: a sphere probe pulls the camera in at once in front of whatever
// is in the way and lets it ease back out by DistanceLerp per frame. The avatar root's own colliders
// never count, nor do triggers or the ignore-ray-cast layer; a probe that starts inside geometry
// keeps the camera at the pivot rather than in front of it.
//
// Transient offsets of position (in look space), rotation and field of view, written by others for a
// short camera kick, are applied and decay 30 % of the way to nothing each frame (per frame, not per
// second).
//
// While the mode, the avatar root (Collision) or the controlled avatar is missing, the frame's work
// is skipped; the reference orientation and the avatar's remembered pose are taken the first frame
// the root is there. The view rotation, the reference orientation and the camera distance carry over
// mode changes, which take effect smoothly through the blend factors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "avatar/camera/CameraCollisionController.h"
#include "avatar/camera/CameraViewConfiguration.h"
#include "avatar/camera/PlayerCameraController.h"
#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/physics/ConstantForce.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

class CameraViewController final : public eng::Component {
public:
    using CameraConfiguration = CameraViewConfiguration::CameraConfiguration;
    using ColliderList = std::vector<eng::Handle<eng::Collider>>;

    static constexpr float camRadius = 0.1f;
    static constexpr float sqrDeadzone = 0.01f;
    static constexpr float OffsetLerp = 0.3f;

    std::string ViewDeltaDirection = "ViewDelta";
    std::shared_ptr<CameraConfiguration> Mode;
    eng::Handle<CameraCollisionController> Collision;
    eng::Handle<eng::ConstantForce> constantForce;
    float viewResetTimer = 0;
    float camDistance = 0;
    eng::Quat originRotation;
    eng::Handle<eng::Transform> lastParent;
    eng::Quat viewAngles;
    eng::Quat oldParentRotation;
    eng::Vec3 lastAvatarLocalPosition;
    eng::Vec3 avatarVelocity;
    eng::Handle<PlayerCameraController> playerCamera;
    std::vector<eng::Handle<eng::Camera>> cameras;
    eng::Vec3 PositionOffset;
    eng::Quat RotationOffset;
    float FOVOffset = 0;

    CameraViewController() = default;
    CameraViewController(const CameraViewController& other);

    eng::Vec2 viewDeltaDirection() const;
    eng::Transform* avatarRoot() const;
    eng::Quat parentRotation() const;
    bool hasAxisUp() const;
    eng::Vec3 originUp() const;
    eng::Vec3 originForward() const;

    static void UpdateOriginRotation(eng::Quat& rotation, eng::Vec3 forward, const eng::Vec3& up,
                                     float slerp);
    static void UpdateViewAngles(eng::Quat& viewAngles, eng::Vec2 input, bool isLimited, eng::Vec2 XLimit,
                                 eng::Vec2 YLimit);
    static float GetRaycastDistance(const eng::Vec3& origin, const eng::Vec3& direction, float maxDistance,
                                    float radius, const ColliderList& ignoreColliders);
    static eng::Vec3 GetRaycastPoint(const eng::Vec3& origin, const eng::Vec3& direction, float maxDistance,
                                     float radius, const ColliderList& ignoreColliders);
    static void UpdateFOV(const std::vector<eng::Handle<eng::Camera>>& cameras, float fov, float lerp);

    static void Describe(eng::TypeInfo<CameraViewController>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnAfterUpdate() override;

private:
    // The controlled avatar when the mode, its pivot and the avatar root are all there, else null.
    AvatarOverallInput* FrameAvatar() const;
    const ColliderList& IgnoredColliders() const;
    void TakeRootPose(const eng::Transform& root);

    bool rootPoseTaken = false;
};
