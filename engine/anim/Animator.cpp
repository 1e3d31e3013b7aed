/*
 * Plays a controller's state machine on the bones below an object. Bind matches tracks to bones
 * and conditions to parameters once, so that Evaluate can work with indices. Each Evaluate
 * advances the clocks, starts at most one transition, samples the state into pose buffers, and
 * only then writes the bones and the root motion. Game code steers it through named parameters,
 * which the transition conditions read. Setting a controller resets the parameters, state and
 * binding, and the next evaluation starts afresh.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {
// A name with a slash is handed to the transform's own path lookup. A plain name is searched for
// from the root itself downwards, and the first match wins when several objects share it.
Transform* FindBone(Transform& root, const std::string& name) {
    if (name.find('/') != std::string::npos) return root.Find(name);
    std::vector<Transform*> stack{&root};
    // Depth-first, parents before children, siblings in order.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->object().name() == name) return t;
        const auto& kids = t->children();
        // Pushed in reverse because the stack pops the last one first, so the first child is
        // visited next.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// A critically damped spring toward the target (the usual closed-form approximation of
// exp(-omega t)); it never overshoots for a fixed target.
float SpringDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower bound keeps the division below finite for a tiny smoothing time.
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // With current 0, target 1, velocity 0, smoothTime 0.2 and dt 0.1, omega is 10, x is 1 and e
    // is about 0.368. Then change and temp are both -1, and the result is 1 - 2 * 0.368, about
    // 0.263.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Do not pass the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}
}  // namespace

// Copies the settings, controller and parameter values, but not the bindings, playback state or
// list entry. Bindings refer to bones under the other object, so the copy has to bind to its own.
Animator::Animator(const Animator& other)
    : Component(other),
      applyRootMotion(other.applyRootMotion),
      updateMode(other.updateMode),
      speed(other.speed),
      cullingMode(other.cullingMode),
      cullingRadius(other.cullingRadius),
      controller_(other.controller_),
      params_(other.params_) {
    // A damped change under way in the source does not carry its momentum into the copy.
    for (AnimatorParameter& p : params_) p.velocity = 0;
}

// The enabled list holds plain pointers that AnimationSystem walks each frame, so the entry must
// go before the object does.
Animator::~Animator() {
    EnabledList<Animator>::Remove(listed_);
}

// Values set earlier are lost, even if the same controller is passed again, because the parameters
// are rebuilt from its defaults. This also invalidates pointers returned by Find.
void Animator::setController(ControllerRef controller) {
    controller_ = std::move(controller);
    params_.clear();
    if (controller_) {
        for (const AnimatorParameterDef& d : controller_->parameters) {
            AnimatorParameter p;
            p.name = d.name;
            p.kind = d.kind;
            p.floatValue = d.defaultFloat;
            p.intValue = d.defaultInt;
            // A trigger starts unset whatever its definition holds, so no transition fires from a
            // default.
            p.boolValue = d.kind == AnimatorParameterKind::Trigger ? false : d.defaultBool;
            params_.push_back(std::move(p));
        }
    }
    // -1 stands for no state yet; Evaluate replaces it with the default state.
    state_ = -1;
    stateTime_ = 0;
    blending_ = false;
    bound_ = false;
}

// Name and kind must both match. For a wrong name or kind the setters do nothing and the getters
// return zero, false or nothing; HasParameter tells the cases apart.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterKind kind) {
    for (AnimatorParameter& p : params_)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

const AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterKind kind) const {
    for (const AnimatorParameter& p : params_)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterKind::Float)) {
        p->floatValue = value;
        // Clears the momentum so that a later damped call starts from rest at the new value.
        p->velocity = 0;
    }
}

// Meant to be called repeatedly with the time since the last call: each call moves one step, and
// the velocity kept in the parameter links the steps.
void Animator::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
    AnimatorParameter* p = Find(name, AnimatorParameterKind::Float);
    if (!p) return;
    if (dampTime <= 0.0f) {
        p->floatValue = target;
        p->velocity = 0;
        return;
    }
    p->floatValue = SpringDamp(p->floatValue, target, p->velocity, dampTime, deltaTime);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterKind::Int)) p->intValue = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterKind::Bool)) p->boolValue = value;
}

// Triggers share boolValue with bools. A trigger stays set until ResetTrigger or until a
// transition that tests it with If begins.
void Animator::SetTrigger(std::string_view name) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterKind::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterKind::Trigger)) p->boolValue = false;
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterKind::Float);
    return p ? p->floatValue : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterKind::Int);
    return p ? p->intValue : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterKind::Bool);
    return p && p->boolValue;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterKind::Trigger);
    return p && p->boolValue;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterKind kind) const {
    return Find(name, kind) != nullptr;
}

// Empty until the first evaluation has chosen a state. The view points into the controller, so it
// must not outlive it.
std::string_view Animator::currentStateName() const {
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states.size())) return {};
    return controller_->states[static_cast<size_t>(state_)].name;
}

// Makes one binding per distinct bone across all states, so clips that animate the same bone share
// one slot in the pose buffers. trackBinding_ maps state and track number to that slot, or to -1
// if the bone was not found. The rest pose is whatever the bones show at this moment, so binding
// later can capture a different one.
void Animator::Bind() {
    bindings_.clear();
    trackBinding_.clear();
    bound_ = true;
    if (!controller_) return;
    // Runs parallel to bindings_: a name is added only together with its binding, so one index
    // serves both.
    std::vector<std::string> names;
    for (const AnimatorState& s : controller_->states) {
        std::vector<int> map;
        if (s.clip) {
            for (const BoneTrack& track : s.clip->tracks) {
                int index = -1;
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == track.bone) index = static_cast<int>(i);
                if (index < 0) {
                    Transform* bone = FindBone(transform(), track.bone);
                    if (bone) {
                        names.push_back(track.bone);
                        bindings_.push_back({bone, bone->localRotation(), bone->localPosition(), false});
                        index = static_cast<int>(bindings_.size()) - 1;
                    }
                }
                // One clip with position keys is enough to set this for the bone. In states
                // without such keys it then returns to its rest position.
                if (index >= 0 && !track.positions.empty())
                    bindings_[static_cast<size_t>(index)].animatesPosition = true;
                map.push_back(index);
            }
        }
        // Added even for a state without a clip, so that the outer index stays equal to the state
        // index.
        trackBinding_.push_back(std::move(map));
    }
    conditionParams_.clear();
    stateConditionStart_.clear();
    // Flattens the conditions into one list, any-state ones first and then state by state. With 2
    // any-state conditions and 3 in state 0, state 0 starts at 2 and state 1 at 5. TryTransitions
    // steps through in the same order, so both must change together.
    const auto resolve = [&](const std::vector<AnimatorTransition>& list) {
        for (const AnimatorTransition& t : list)
            for (const AnimatorCondition& c : t.conditions) {
                int index = -1;
                for (size_t i = 0; i < params_.size() && index < 0; ++i)
                    if (params_[i].name == c.parameter) index = static_cast<int>(i);
                conditionParams_.push_back(index);
            }
    };
    resolve(controller_->anyStateTransitions);
    for (const AnimatorState& s : controller_->states) {
        stateConditionStart_.push_back(conditionParams_.size());
        resolve(s.transitions);
    }
    rot_.resize(bindings_.size());
    pos_.resize(bindings_.size());
    fromRot_.resize(bindings_.size());
    fromPos_.resize(bindings_.size());
}

// All conditions must hold, so a transition without conditions passes. A condition whose parameter
// does not exist never holds, not even with IfNot.
bool Animator::ConditionsHold(const AnimatorTransition& t, size_t first) const {
    // Conditions are matched to parameters by name once, when the animator binds (Rebind after
    // changing a controller's transitions in place); without that match they are read by name.
    const bool resolved = first + t.conditions.size() <= conditionParams_.size();
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        const AnimatorParameter* p = nullptr;
        if (resolved) {
            const int index = conditionParams_[first + k];
            p = index >= 0 ? &params_[static_cast<size_t>(index)] : nullptr;
        } else {
            for (const AnimatorParameter& q : params_)
                if (q.name == c.parameter) {
                    p = &q;
                    break;
                }
        }
        if (!p) return false;
        float value =
            p->kind == AnimatorParameterKind::Float ? p->floatValue : static_cast<float>(p->intValue);
        switch (c.mode) {
            case ConditionMode::If:
                if (!p->boolValue) return false;
                break;
            case ConditionMode::IfNot:
                if (p->boolValue) return false;
                break;
            case ConditionMode::Greater:
                // Greater and Less are strict: a value equal to the threshold passes neither.
                if (!(value > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(value < c.threshold)) return false;
                break;
            case ConditionMode::Equals:
                // The threshold is stored as a float and is rounded to the nearest whole number
                // first, so 2.6 is compared as 3.
                if (p->intValue != static_cast<int>(std::lround(c.threshold))) return false;
                break;
            case ConditionMode::NotEqual:
                if (p->intValue == static_cast<int>(std::lround(c.threshold))) return false;
                break;
        }
    }
    return true;
}

// Takes the first transition in list order that passes, so earlier entries have priority. first is
// the position of the list's first condition in conditionParams_.
bool Animator::TryTransitions(const std::vector<AnimatorTransition>& list, bool anyState, size_t first) {
    const auto& states = controller_->states;
    for (const AnimatorTransition& t : list) {
        const size_t conditions = first;
        // Advanced before any of the skips below, because a skipped transition still occupies its
        // places in the flat list; otherwise later ones would read the wrong parameters.
        first += t.conditions.size();
        if (t.destination < 0 || t.destination >= static_cast<int>(states.size())) continue;
        // Without this, an any-state transition whose conditions stay true would restart its own
        // state on every evaluation.
        if (anyState && t.destination == state_ && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            const ClipRef& clip = states[static_cast<size_t>(state_)].clip;
            float length = clip && clip->length > 0.0f ? clip->length : 1.0f;
            // The exit time is a multiple of the clip length: 0.9 on a 2 second clip means 1.8
            // seconds. stateTime_ is not wrapped, so 1.5 on a loop waits for one and a half
            // cycles. A state without a clip counts as 1 second long.
            if (stateTime_ < t.exitTime * length) continue;
        }
        if (!ConditionsHold(t, conditions)) continue;
        Begin(t);
        return true;
    }
    return false;
}

// Uses up the triggers that the transition tested with If; ResetTrigger matches only the trigger
// kind, so bools keep their value. If a blend is interrupted, the new one starts from the mixed
// pose on screen, which avoids a jump.
void Animator::Begin(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == ConditionMode::If) ResetTrigger(c.parameter);
    // The blend starts from what the bones show now (which includes any pose code gave them).
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (Transform* b = bindings_[i].bone.get()) {
            fromRot_[i] = b->localRotation();
            fromPos_[i] = b->localPosition();
        } else {
            // The bone is gone, but its slot still needs a valid value because Sample blends all
            // slots.
            fromRot_[i] = bindings_[i].restRotation;
            fromPos_[i] = bindings_[i].restPosition;
        }
    }
    state_ = t.destination;
    stateTime_ = 0;
    blendTime_ = 0;
    blendDuration_ = t.duration;
    // With a duration of zero the new state shows at once, and Sample never divides by a zero
    // blendDuration_.
    blending_ = t.duration > 0.0f;
}

void Animator::Sample() {
    // Starting from the rest pose means that bones this state does not animate return to rest
    // instead of keeping the last state's pose.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        rot_[i] = bindings_[i].restRotation;
        pos_[i] = bindings_[i].restPosition;
    }
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    if (s.clip) {
        float t = s.clip->LocalTime(stateTime_);
        const auto& map = trackBinding_[static_cast<size_t>(state_)];
        // The second bound matters if the clip has gained tracks since binding; those have no
        // entry in the map.
        for (size_t k = 0; k < s.clip->tracks.size() && k < map.size(); ++k) {
            if (map[k] < 0) continue;
            const BoneTrack& track = s.clip->tracks[k];
            if (!track.rotations.empty())
                rot_[static_cast<size_t>(map[k])] = AnimationClip::SampleRotation(track.rotations, t);
            if (!track.positions.empty())
                pos_[static_cast<size_t>(map[k])] = AnimationClip::SamplePosition(track.positions, t);
        }
    }
    if (blending_) {
        // 0 when the transition begins, so that frame still shows the old pose; 0.05 seconds into
        // a 0.1 second blend gives 0.5. Evaluate ends the blend before this reaches 1.
        float w = blendTime_ / blendDuration_;
        for (size_t i = 0; i < bindings_.size(); ++i) {
            rot_[i] = Quat::Slerp(fromRot_[i], rot_[i], w);
            pos_[i] = Vec3::Lerp(fromPos_[i], pos_[i], w);
        }
    }
}

// Runs on worker threads, side by side with other animators, so it must write nothing but its own
// state and transforms.
void Animator::Evaluate(float dt) {
    if (!controller_ || controller_->states.empty()) return;
    // AnimationSystem calls PrepareEvaluation first so that binding happens on its calling thread;
    // this covers an animator that is still unbound here.
    if (!bound_) Bind();
    const auto& states = controller_->states;
    if (state_ < 0 || state_ >= static_cast<int>(states.size())) {
        state_ = controller_->defaultState >= 0 && controller_->defaultState < static_cast<int>(states.size())
                     ? controller_->defaultState
                     : 0;
        stateTime_ = 0;
        blending_ = false;
    }
    dt *= speed;
    int before = state_;
    float previousTime = stateTime_;
    // Left unwrapped, since exit times and root motion need the completed cycles. The state's own
    // speed scales this clock but not the blend below.
    stateTime_ += dt * states[static_cast<size_t>(state_)].speed;
    if (blending_) {
        blendTime_ += dt;
        if (blendTime_ >= blendDuration_) blending_ = false;
    }

    // A start beyond the end of the list makes ConditionsHold fall back to looking parameters up
    // by name.
    const size_t stateConditions = static_cast<size_t>(state_) < stateConditionStart_.size()
                                       ? stateConditionStart_[static_cast<size_t>(state_)]
                                       : conditionParams_.size() + 1;  // not resolved: by name
    // Any-state transitions may interrupt a blend, while the state's own wait until it has
    // finished. If the first call starts one, the second is skipped.
    if (!TryTransitions(controller_->anyStateTransitions, true, 0) && !blending_)
        TryTransitions(states[static_cast<size_t>(state_)].transitions, false, stateConditions);

    Sample();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Transform* b = bindings_[i].bone.get();
        if (!b) continue;
        b->setLocalRotation(rot_[i]);
        // Positions that no clip animates are left alone, so other code may move those bones;
        // rotations are written for every bound bone.
        if (bindings_[i].animatesPosition) b->setLocalPosition(pos_[i]);
    }

    // After a change of state previousTime belongs to the old state's clock, so that frame adds no
    // root motion. A transition back to the same state restarts the clock at 0, and
    // RootMotionBetween gives zero when the end is not after the start.
    if (applyRootMotion && state_ == before) {
        const ClipRef& clip = states[static_cast<size_t>(state_)].clip;
        if (clip) {
            Vec3 delta = clip->RootMotionBetween(previousTime, stateTime_);
            if (delta != Vec3{}) {
                Transform& t = transform();
                // The delta is in the object's own axes and is turned into world axes by its
                // rotation, read after the pose was written.
                t.setPosition(t.position() + t.rotation() * delta);
            }
        }
    }
}

}  // namespace eng

namespace eng {

// Install returns the existing system if there is one, so the first enabled animator brings it in
// and later ones only join the list that it walks each frame.
void Animator::OnEnable() {
    AnimationSystem::Install(Engine::Current());
    EnabledList<Animator>::Add(this, listed_);
}

}  // namespace eng
