// An animation clip: per-bone keyframed local rotations (and optional local positions) over time,
// plus an optional root-motion track.
//
// Tracks name their bone; the animator finds the bone under its own object by that name (or by a
// slash-separated path). Keys are sorted by time; between keys rotations are slerped and positions
// lerped; before the first and after the last key the end value holds. A looping clip wraps its
// time into [0, length); a clip that does not loop holds its last pose. The root-motion track is the
// position of the animated object relative to where the clip began, in the object's own axes; the
// animator moves the object by its change only while root motion is on. Clips are immutable assets
// once built and are shared as std::shared_ptr<const AnimationClip>.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

struct RotationKey {
    float time = 0;
    Quat value;
};

struct PositionKey {
    float time = 0;
    Vec3 value;
};

struct BoneTrack {
    std::string bone;
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;  // empty: the clip leaves the bone's position alone
};

class AnimationClip {
public:
    static void Describe(TypeInfo<AnimationClip>& t);
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<PositionKey> rootMotion;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool looping)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    // The track of a bone, created on first use.
    BoneTrack& Track(const std::string& bone);
    const BoneTrack* FindTrack(const std::string& bone) const;
    // Key helpers; rotations are given as Euler angles in degrees. Keys are kept sorted.
    void AddRotationKey(const std::string& bone, float time, const Vec3& eulerDegrees);
    void AddRotationKey(const std::string& bone, float time, const Quat& rotation);
    void AddPositionKey(const std::string& bone, float time, const Vec3& position);
    void AddRootMotionKey(float time, const Vec3& offset);

    // The clip-local time for an elapsed play time (wrapped when looping, clamped otherwise).
    float LocalTime(float elapsed) const;

    static Quat SampleRotation(const std::vector<RotationKey>& keys, float t);
    static Vec3 SamplePosition(const std::vector<PositionKey>& keys, float t);
    // The root-motion offset at clip-local time t (zero without a track).
    Vec3 SampleRootMotion(float t) const {
        return rootMotion.empty() ? Vec3{} : SamplePosition(rootMotion, t);
    }
    // The root movement between two elapsed play times (from <= to), counting every wrap of a loop.
    Vec3 RootMotionBetween(float fromElapsed, float toElapsed) const;

    // A description of what is wrong (empty when the clip is usable): a length that is not
    // positive, or keys out of time order.
    std::string Validate() const;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace eng
