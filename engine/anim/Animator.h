// An animation state machine on a scene object: it plays the clips of an AnimatorController on the
// bones under its object, driven by named parameters.
//
// Parameters come from the controller (their defaults are copied in when the controller is set) and
// are found by name and kind: SetFloat reaches only a float parameter of that name, SetTrigger only a
// trigger, and so on. Unknown names, and names of another kind, are ignored without a log line
// (reads then give 0 / false). A trigger stays set until a transition consumes it or ResetTrigger
// clears it.
//
// The AnimationSystem evaluates every enabled animator once a frame (unless culled: cullingMode), after the
// per-frame calls and before the after-update calls, on scaled time (unscaled with
// AnimatorUpdateMode::Unscaled). Each evaluation overwrites the local rotation (and, where a clip has
// position keys, the local position) of every bone any of the controller's clips animates; a bone the current
// clip does not animate returns to its pose at binding time. Bones are found on the first evaluation by the
// tracks' bone names (first match depth-first under the object, or a slash path) and cached; Rebind() finds
// them again. A disabled animator leaves its bones where they are (physics or code may then move them). With
// applyRootMotion the clip's root-motion track moves the object itself.
//
// Damped floats: SetFloat(name, target, dampTime, deltaTime) moves the value toward the target as a
// critically damped spring with the given smoothing time, keeping a velocity per parameter; plain
// SetFloat sets the value and stops that motion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Handle.h"
#include "engine/render/EnabledList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

enum class AnimatorUpdateMode { Scaled, Unscaled };
// AlwaysAnimate evaluates every frame. CullCompletely skips the evaluation, state time and all,
// while a sphere of cullingRadius (scaled by the object's largest scale) around the animator's object
// lies wholly outside the main camera's view; without a main camera nothing is culled. The pose then
// waits where it was, and the state machine goes on from where it stopped once it is seen again.
enum class AnimatorCullingMode { AlwaysAnimate, CullCompletely };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // bools and triggers
    float velocity = 0;      // of the damped float motion
};

class Animator final : public Component {
public:
    static void Describe(TypeInfo<Animator>& t);
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;
    float speed = 1.0f;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    float cullingRadius = 1.5f;

    Animator() = default;
    explicit Animator(ControllerRef controller) { setController(std::move(controller)); }
    Animator(const Animator& other);
    ~Animator() override;

    const ControllerRef& controller() const { return controller_; }
    // Sets the controller, its parameter defaults and its default state (from the next evaluation).
    void setController(ControllerRef controller);

    // ---- parameters ----
    void SetFloat(std::string_view name, float value);
    void SetFloat(std::string_view name, float target, float dampTime, float deltaTime);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterKind kind) const;
    const std::vector<AnimatorParameter>& parameters() const { return params_; }

    // ---- state, for tools and tests ----
    int currentState() const { return state_; }
    std::string_view currentStateName() const;
    float stateTime() const { return stateTime_; }  // seconds in the current state, unwrapped
    bool isInTransition() const { return blending_; }

    // Advances by dt seconds and poses the bones (the AnimationSystem calls this).
    void Evaluate(float dt);
    // Binds the controller's tracks to bones now if that is still to do (Evaluate would).
    void PrepareEvaluation() {
        if (!bound_ && controller_) Bind();
    }
    // Finds the bones again on the next evaluation.
    void Rebind() { bound_ = false; }

protected:
    // The evaluating system comes with the first animator of an engine.
    void OnEnable() override;
    void OnDisable() override { EnabledList<Animator>::Remove(listed_); }

private:
    struct Binding {
        Handle<Transform> bone;
        Quat restRotation;
        Vec3 restPosition;
        bool animatesPosition = false;
    };

    AnimatorParameter* Find(std::string_view name, AnimatorParameterKind kind);
    const AnimatorParameter* Find(std::string_view name, AnimatorParameterKind kind) const;
    void Bind();
    // `first`: where the transition's conditions start in conditionParams_.
    bool ConditionsHold(const AnimatorTransition& t, size_t first) const;
    bool TryTransitions(const std::vector<AnimatorTransition>& list, bool anyState, size_t first);
    void Begin(const AnimatorTransition& t);
    void Sample();

    ControllerRef controller_;
    std::vector<AnimatorParameter> params_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> trackBinding_;  // per state, per clip track: binding index or -1
    // The parameter each transition condition reads (index into params_, or -1 when none has its
    // name): the any-state transitions' conditions first, then each state's, in order.
    std::vector<int> conditionParams_;
    std::vector<size_t> stateConditionStart_;  // per state: where its transitions' conditions start
    std::vector<Quat> rot_, fromRot_;
    std::vector<Vec3> pos_, fromPos_;
    int state_ = -1;
    float stateTime_ = 0;
    float blendTime_ = 0;
    float blendDuration_ = 0;
    bool blending_ = false;
    bool bound_ = false;
    EnabledList<Animator>::Slot listed_;
};

}  // namespace eng
