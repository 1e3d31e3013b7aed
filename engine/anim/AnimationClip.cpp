/*
 * Builds keyframe tracks and reads them back as poses. The Add functions find or create a bone's
 * track and insert each key in time order; the samplers need that order for their binary search,
 * so tracks filled directly must be sorted too, which Validate checks. Playback keeps an unwrapped
 * elapsed time: LocalTime maps it into the clip for sampling, while RootMotionBetween takes two
 * elapsed times so that it can count the loops between them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace eng {

namespace {
// upper_bound places a key after those with an equal time, so keys that share a time stay in the
// order they were added.
template <class K>
void InsertSorted(std::vector<K>& keys, K key) {
    auto it =
        std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const K& k) { return t < k.time; });
    keys.insert(it, key);
}

// Index of the last key at or before t (keys non-empty, t inside the key range).
template <class K>
size_t Segment(const std::vector<K>& keys, float t) {
    // With keys at 0, 1 and 2 and t = 1.5, the first later key is at index 2, so the result is 1.
    // The samplers return early for t at or beyond either end, which keeps both this index and the
    // one after it in range.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return static_cast<size_t>(it - keys.begin()) - 1;
}
}  // namespace

// The reference points into the tracks vector, so a later call that adds another bone may
// invalidate it.
BoneTrack& AnimationClip::Track(const std::string& bone) {
    for (BoneTrack& t : tracks)
        if (t.bone == bone) return t;
    tracks.push_back({bone, {}, {}});
    return tracks.back();
}

const BoneTrack* AnimationClip::FindTrack(const std::string& bone) const {
    for (const BoneTrack& t : tracks)
        if (t.bone == bone) return &t;
    return nullptr;
}

void AnimationClip::AddRotationKey(const std::string& bone, float time, const Vec3& eulerDegrees) {
    AddRotationKey(bone, time, Quat::Euler(eulerDegrees));
}

void AnimationClip::AddRotationKey(const std::string& bone, float time, const Quat& rotation) {
    InsertSorted(Track(bone).rotations, RotationKey{time, rotation});
}

void AnimationClip::AddPositionKey(const std::string& bone, float time, const Vec3& position) {
    InsertSorted(Track(bone).positions, PositionKey{time, position});
}

void AnimationClip::AddRootMotionKey(float time, const Vec3& offset) {
    InsertSorted(rootMotion, PositionKey{time, offset});
}

float AnimationClip::LocalTime(float elapsed) const {
    if (length <= 0.0f) return 0.0f;
    if (loop) return Repeat(elapsed, length);
    return Clamp(elapsed, 0.0f, length);
}

Quat AnimationClip::SampleRotation(const std::vector<RotationKey>& keys, float t) {
    if (keys.empty()) return Quat::identity();
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = Segment(keys, t);
    const RotationKey& a = keys[i];
    const RotationKey& b = keys[i + 1];
    float span = b.time - a.time;
    return span > 0.0f ? Quat::Slerp(a.value, b.value, (t - a.time) / span) : b.value;
}

Vec3 AnimationClip::SamplePosition(const std::vector<PositionKey>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = Segment(keys, t);
    const PositionKey& a = keys[i];
    const PositionKey& b = keys[i + 1];
    float span = b.time - a.time;
    return span > 0.0f ? Vec3::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

Vec3 AnimationClip::RootMotionBetween(float fromElapsed, float toElapsed) const {
    // Time that stands still or runs backwards gives no movement.
    if (rootMotion.empty() || length <= 0.0f || toElapsed <= fromElapsed) return {};
    if (!loop) return SampleRootMotion(LocalTime(toElapsed)) - SampleRootMotion(LocalTime(fromElapsed));
    // Each completed cycle adds the whole track's travel.
    float cycles = std::floor(toElapsed / length) - std::floor(fromElapsed / length);
    // For a 2 second loop that moves 1 unit a second, going from 1.5 to 2.5 crosses one boundary:
    // 2 for the cycle, plus 0.5, minus 1.5, gives 1.
    Vec3 perCycle = SampleRootMotion(length) - SampleRootMotion(0.0f);
    return perCycle * cycles + SampleRootMotion(LocalTime(toElapsed)) -
           SampleRootMotion(LocalTime(fromElapsed));
}

std::string AnimationClip::Validate() const {
    // Written as a negation so that a NaN length is refused as well.
    if (!(length > 0.0f)) return "clip '" + name + "' has a length that is not positive";
    // Equal neighbouring times pass: two keys at one time make the value jump there.
    auto sorted = [](const auto& keys) {
        for (size_t i = 1; i < keys.size(); ++i)
            if (keys[i].time < keys[i - 1].time) return false;
        return true;
    };
    for (const BoneTrack& t : tracks)
        if (!sorted(t.rotations) || !sorted(t.positions))
            return "clip '" + name + "' has keys out of time order on bone '" + t.bone + "'";
    if (!sorted(rootMotion)) return "clip '" + name + "' has root-motion keys out of time order";
    return {};
}

}  // namespace eng
