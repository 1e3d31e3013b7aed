/*
 * Computes the player's view in two stages per frame. OnUpdate turns originRotation, the reference
 * orientation, then viewAngles, the view relative to it, and publishes their product and the
 * aimed-at point to the avatar. OnAfterUpdate uses the same two rotations to find the free
 * distance behind the pivot and places the rig there. FrameAvatar gates both stages, so their code
 * can use the mode, its pivot and the avatar root without further checks. The static functions
 * hold the arithmetic and work on what they are passed.
 */
#include "avatar/camera/CameraViewController.h"

#include <algorithm>
#include <cmath>

#include "avatar/camera/PlayerCameraController.h"
#include "avatar/input/AvatarOverallInput.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using eng::Quat;
using eng::Vec2;
using eng::Vec3;
using UpSource = CameraViewController::CameraConfiguration::UpAxisSource;
using ForwardSource = CameraViewController::CameraConfiguration::ForwardAxisSource;
using Autofollow = CameraViewController::CameraConfiguration::AutofollowMode;

void CameraViewController::Describe(eng::TypeInfo<CameraViewController>& t) {
    using C = CameraViewController;
    t.Field("ViewDeltaDirection", &C::ViewDeltaDirection);
    t.Field("Mode", &C::Mode);
    t.Field("Collision", &C::Collision);
    t.Field("constantForce", &C::constantForce);
    t.Field("viewResetTimer", &C::viewResetTimer);
    t.Field("camDistance", &C::camDistance);
    t.Field("originRotation", &C::originRotation);
    t.Field("lastParent", &C::lastParent);
    t.Field("viewAngles", &C::viewAngles);
    t.Field("oldParentRotation", &C::oldParentRotation);
    t.Field("lastAvatarLocalPosition", &C::lastAvatarLocalPosition);
    t.Field("avatarVelocity", &C::avatarVelocity);
    t.Field("playerCamera", &C::playerCamera);
    t.Field("cameras", &C::cameras);
    t.Field("PositionOffset", &C::PositionOffset);
    t.Field("RotationOffset", &C::RotationOffset);
    t.Field("FOVOffset", &C::FOVOffset);
    t.Property("viewDeltaDirection", &C::viewDeltaDirection);
    t.Property("avatarRoot", &C::avatarRoot);
    t.Property("parentRotation", &C::parentRotation);
    t.Property("hasAxisUp", &C::hasAxisUp);
    t.Property("originUp", &C::originUp);
    t.Property("originForward", &C::originForward);
}

// Copies settings and current offsets but not the tracked state: the copy takes its own root pose,
// finds its own cameras and starts with camDistance 0. Mode is a shared pointer, so both objects
// use the same settings object until one is given another.
CameraViewController::CameraViewController(const CameraViewController& other)
    : eng::Component(other),
      ViewDeltaDirection(other.ViewDeltaDirection),
      Mode(other.Mode),
      Collision(other.Collision),
      constantForce(other.constantForce),
      PositionOffset(other.PositionOffset),
      RotationOffset(other.RotationOffset),
      FOVOffset(other.FOVOffset) {}

// ---- properties ----

Vec2 CameraViewController::viewDeltaDirection() const {
    PlayerCameraController* rig = playerCamera.get();
    AvatarOverallInput* avatar = rig ? rig->ControllableAvatar.get() : nullptr;
    if (!avatar) return {};
    const AvatarOverallInput::VirtualInputComponent* input = avatar->inputs().Find(ViewDeltaDirection);
    return input ? input->Direction : Vec2{};
}

eng::Transform* CameraViewController::avatarRoot() const {
    CameraCollisionController* root = Collision.get();
    return root ? &root->transform() : nullptr;
}

Quat CameraViewController::parentRotation() const {
    eng::Transform* root = avatarRoot();
    // Without a parent the rotation reads as identity, so a root at the top of the scene shows no
    // parent turn.
    return root && root->parent() ? root->parent()->rotation() : Quat::identity();
}

// False only when the mode takes its up axis from gravity or a constant force and that force is
// missing or zero. OnUpdate then lets the view turn without limits, as there is no axis to measure
// them against.
bool CameraViewController::hasAxisUp() const {
    if (!Mode) return true;
    switch (Mode->OriginUpSource) {
        case UpSource::NegativePhysicsGravity:
            return eng::PhysicsWorld::Get().gravity() != Vec3::zero();
        case UpSource::NegativeConstantForce: {
            const eng::ConstantForce* force = constantForce.get();
            return force && force->force != Vec3::zero();
        }
        default:
            return true;
    }
}

Vec3 CameraViewController::originUp() const {
    if (!Mode) return Vec3::up();
    const eng::Transform* root = avatarRoot();
    const eng::Transform* origin = Mode->Origin.get();
    switch (Mode->OriginUpSource) {
        case UpSource::NegativeConstantForce:
            // Reading constantForce without a check is fine here, because for this source
            // hasAxisUp is true only if the force exists. A zero result means "no up axis", which
            // UpdateOriginRotation tests for.
            return hasAxisUp() ? (-constantForce->force).normalized() : Vec3::zero();
        case UpSource::AvatarUp:
            return root ? root->up() : Vec3::up();
        case UpSource::NegativePhysicsGravity:
            return hasAxisUp() ? (-eng::PhysicsWorld::Get().gravity()).normalized() : Vec3::zero();
        case UpSource::OriginUp:
            return origin ? origin->up() : Vec3::up();
        default:
            return Vec3::up();
    }
}

Vec3 CameraViewController::originForward() const {
    if (!Mode) return Vec3::forward();
    const eng::Transform* root = avatarRoot();
    const eng::Transform* origin = Mode->Origin.get();
    switch (Mode->OriginForwardSource) {
        case ForwardSource::TrackParentDelta:
            // The first two factors give the parent's turn since the last frame, which is applied
            // to the current reference. If the parent's yaw goes from 10 to 15 degrees and the
            // reference yaw is 40, the new forward points to 45.
            return (parentRotation() * oldParentRotation.inverse() * originRotation) * Vec3::forward();
        case ForwardSource::AvatarForward:
            return root ? root->forward() : Vec3::forward();
        case ForwardSource::AvatarParentForward:
            return root && root->parent() ? root->parent()->forward() : Vec3::forward();
        case ForwardSource::OriginForward:
            return origin ? origin->forward() : Vec3::forward();
        default:
            return Vec3::forward();
    }
}

// ---- the view's arithmetic ----

void CameraViewController::UpdateOriginRotation(Quat& rotation, Vec3 forward, const Vec3& up, float slerp) {
    // Without an up axis the reference keeps its last orientation.
    if (up == Vec3::zero()) return;
    // A forward along the up axis has no heading: take one perpendicular to up instead.
    if (Vec3::Cross(forward, up).sqrMagnitude() <= 1e-12f * forward.sqrMagnitude() * up.sqrMagnitude())
        forward = Vec3::Slerp(up, -up, 0.5f);
    rotation = Quat::Slerp(rotation, Quat::LookRotation(Vec3::ProjectOnPlane(forward, up), up), slerp);
}

void CameraViewController::UpdateViewAngles(Quat& viewAngles, Vec2 input, bool isLimited, Vec2 XLimit,
                                            Vec2 YLimit) {
    // A range of -180 to 180 or wider counts as no limit on that axis.
    const bool yawLimited = XLimit.x > -180 || XLimit.y < 180;
    const bool pitchLimited = YLimit.x > -180 || YLimit.y < 180;
    if (!(yawLimited || pitchLimited) || !isLimited) {
        // Multiplying on the right turns the view about its own current axes, so it can pass over
        // the top and gather roll.
        viewAngles = viewAngles * Quat::Euler(input.y, input.x, 0);
        return;
    }
    const Vec3 f = viewAngles * Vec3::forward();
    // The limited path rebuilds the view from its forward direction, which drops roll. Pitch is
    // positive downward: a level view is 90 degrees from up and gives 0, one raised by 45 gives
    // -45. With the default YLimit, a pitch of 68 plus an input of 5 stops at 70.
    float pitch = Vec3::Angle(f, Vec3::up()) - 90 + input.y;
    float yaw = std::atan2(f.x, f.z) * 57.29578f + input.x;
    pitch = pitchLimited ? eng::Clamp(pitch, YLimit.x, YLimit.y) : std::fmod(pitch, 360.0f);
    yaw = yawLimited ? eng::Clamp(yaw, XLimit.x, XLimit.y) : std::fmod(yaw, 360.0f);
    viewAngles = Quat::Euler(pitch, yaw, 0);
}

float CameraViewController::GetRaycastDistance(const Vec3& origin, const Vec3& direction, float maxDistance,
                                               float radius, const ColliderList& ignoreColliders) {
    if (maxDistance == 0) return 0;
    static std::vector<eng::RaycastHit> hits;  // main thread only; kept to spare the allocation
    eng::PhysicsWorld& world = eng::PhysicsWorld::Get();
    const eng::Ray ray(origin, direction);
    constexpr eng::LayerMask layers = eng::PhysicsWorld::kDefaultRaycastLayers;
    if (radius > 0)
        world.SphereCastAll(ray, radius, hits, maxDistance, layers, eng::TriggerOption::Ignore);
    else
        world.RaycastAll(ray, hits, maxDistance, layers, eng::TriggerOption::Ignore);
    // Sorted so that the first hit not ignored below is also the nearest one.
    if (hits.size() > 1)
        std::sort(hits.begin(), hits.end(),
                  [](const eng::RaycastHit& a, const eng::RaycastHit& b) { return a.distance < b.distance; });
    for (const eng::RaycastHit& hit : hits) {
        // The radius is taken off the reported distance: with radius 0.1, a hit at 2.5 gives 2.4
        // and one at 0.05 gives 0.
        const bool ignored =
            std::any_of(ignoreColliders.begin(), ignoreColliders.end(),
                        [&](const eng::Handle<eng::Collider>& c) { return c.get() == hit.collider; });
        // A probe that starts touching geometry reports 0: the camera then stays at the pivot.
        if (!ignored) return std::max(hit.distance - radius, 0.0f);
    }
    return maxDistance;
}

Vec3 CameraViewController::GetRaycastPoint(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           float radius, const ColliderList& ignoreColliders) {
    // The direction must have length 1 for the distance to be in world units; the callers pass
    // rotated unit vectors.
    return origin + direction * GetRaycastDistance(origin, direction, maxDistance, radius, ignoreColliders);
}

void CameraViewController::UpdateFOV(const std::vector<eng::Handle<eng::Camera>>& cameras, float fov,
                                     float lerp) {
    // A lerp of 0, the default of FOVLerp, leaves each camera's own field of view untouched, and 1
    // sets the new value at once.
    for (const eng::Handle<eng::Camera>& h : cameras)
        if (eng::Camera* camera = h.get()) camera->fieldOfView = eng::Lerp(camera->fieldOfView, fov, lerp);
}

// ---- lifecycle ----

AvatarOverallInput* CameraViewController::FrameAvatar() const {
    if (!Mode || !Mode->Origin || !avatarRoot()) return nullptr;
    PlayerCameraController* rig = playerCamera.get();
    return rig ? rig->ControllableAvatar.get() : nullptr;
}

const CameraViewController::ColliderList& CameraViewController::IgnoredColliders() const {
    // Static because the function returns a reference, which must outlive the call.
    static const ColliderList none;
    const CameraCollisionController* root = Collision.get();
    return root ? root->avatarColliders() : none;
}

void CameraViewController::TakeRootPose(const eng::Transform& root) {
    originRotation = root.rotation();
    oldParentRotation = parentRotation();
    lastAvatarLocalPosition = root.localPosition();
    // Starting with the root's forward gives velocity autofollow a direction before the avatar has
    // moved.
    avatarVelocity = root.forward();
    rootPoseTaken = true;
}

void CameraViewController::OnFirstFrame() {
    cameras.clear();
    for (eng::Camera* c : object().GetComponentsInChildren<eng::Camera>()) cameras.emplace_back(c);
    playerCamera = GetComponent<PlayerCameraController>();
    // If the root is not there yet, rootPoseTaken stays false and OnUpdate takes the pose later.
    if (const eng::Transform* root = avatarRoot()) TakeRootPose(*root);
}

void CameraViewController::OnUpdate() {
    AvatarOverallInput* avatar = FrameAvatar();
    if (!avatar) return;
    eng::Transform& root = *avatarRoot();
    if (!rootPoseTaken) TakeRootPose(root);
    const CameraConfiguration& mode = *Mode;

    // A new parent does not count as parent rotation.
    if (root.parent() != lastParent.get()) oldParentRotation = parentRotation();
    const Vec3 up = originUp();
    UpdateOriginRotation(originRotation, originForward(), up, mode.OriginSlerp);

    const Vec2 input = viewDeltaDirection();
    // A negative timer means that re-centring is running, and view input is not applied then. The
    // first input above the dead zone only restarts the timer below; the view follows it from the
    // next frame.
    if (viewResetTimer >= 0) UpdateViewAngles(viewAngles, input, hasAxisUp(), mode.XLimit, mode.YLimit);

    if (mode.Autofollow == Autofollow::None) {
        // Refilled each frame, so that a negative timer left by an earlier mode does not keep
        // blocking view input.
        viewResetTimer = mode.AutofollowTimeout;
    } else if (input.sqrMagnitude() >= sqrDeadzone) {
        // The threshold is a squared length, so input counts from a length of 0.1. Weaker input
        // still turns the view while the timer runs, but does not restart it.
        viewResetTimer = mode.AutofollowTimeout;
    } else if (viewResetTimer >= 0) {
        viewResetTimer -= eng::Time::deltaTime();
    } else if (mode.Autofollow == Autofollow::ZeroRotation) {
        // Identity means looking along the reference orientation, since viewAngles is relative to
        // it.
        viewAngles = Quat::Slerp(viewAngles, Quat::identity(), mode.AutofollowLerp);
    } else if (mode.Autofollow == Autofollow::AvatarVelocity) {
        const Vec3 moved = root.localPosition() - lastAvatarLocalPosition;
        // Despite its name, avatarVelocity holds a displacement per frame. Steps of 0.1 units or
        // less are ignored, so the last clear direction remains when the avatar stands still.
        if (moved.sqrMagnitude() > 0.01f) avatarVelocity = moved;
        const Vec3 travel = root.parent() ? root.TransformDirection(avatarVelocity) : avatarVelocity;
        const Quat target =
            Quat::LookRotation(Vec3::ProjectOnPlane(travel, up), up) * originRotation.inverse();
        viewAngles = Quat::Slerp(viewAngles, target, mode.AutofollowLerp);
    }

    // The reference comes first, so when it turns it carries the view along.
    const Quat look = originRotation * viewAngles;
    // Radius 0 selects a plain ray. With FocusDistance 50 and a wall 12 units ahead, the point
    // lies on the wall; with nothing hit it lies 50 units away.
    avatar->LookPosition = GetRaycastPoint(mode.Origin->position(), look * Vec3::forward(),
                                           mode.FocusDistance, 0, IgnoredColliders());
    avatar->LookRotation = look;

    // Stored only at the end, because originForward and the movement test above need the previous
    // frame's values. Storing them earlier would make both differences zero.
    oldParentRotation = parentRotation();
    lastAvatarLocalPosition = root.localPosition();
    lastParent = root.parent();
}

void CameraViewController::OnAfterUpdate() {
    AvatarOverallInput* avatar = FrameAvatar();
    if (!avatar) return;
    const CameraConfiguration& mode = *Mode;
    const Vec3 back = (originRotation * viewAngles) * Vec3::back();
    // The pivot is read again here, so movement made since OnUpdate is included in the camera's
    // position.
    const Vec3 pivot = mode.Origin->position();

    const float d = GetRaycastDistance(pivot, back, mode.Distance, camRadius, IgnoredColliders());
    // Going from 3 to an obstructed 1.2 happens in one frame. When 3 is free again, a DistanceLerp
    // of 0.1 gives 1.2 + 0.1 * 1.8 = 1.38 in the next frame; 0 would hold the camera at 1.2.
    camDistance = d < camDistance ? d : eng::Lerp(camDistance, d, mode.DistanceLerp);
    avatar->CameraPosition = pivot + back * camDistance;
    // The offsets move only the rig; the CameraPosition and LookRotation given to the avatar stay
    // free of them.
    transform().SetPositionAndRotation(avatar->CameraPosition + avatar->LookRotation * PositionOffset,
                                       avatar->LookRotation * RotationOffset);
    // FOVOffset is added to the target value, so FOVLerp also smooths the kick.
    UpdateFOV(cameras, mode.FOV + FOVOffset, mode.FOVLerp);

    // Decay follows use, so a new offset is applied in full once: 1, then 0.7, then 0.49. In
    // frames that return early above, the offsets keep their values.
    PositionOffset = Vec3::Lerp(PositionOffset, Vec3::zero(), OffsetLerp);
    RotationOffset = Quat::Slerp(RotationOffset, Quat::identity(), OffsetLerp);
    FOVOffset = eng::Lerp(FOVOffset, 0.0f, OffsetLerp);
}
