// Procedural animations and state machines for the stickman skeleton (engine/render/Stickman.h).
//
// Clips: a breathing idle, a walk cycle, hurt, death and attack poses in a few numbered variants.
// Each clip comes in three cuts: the full body, the lower body (hips, spine, legs: the body's own
// state machine) and the upper body (neck, head, arms: the state machine on the chest bone, which
// leaves the chest's own rotation to aiming code).
//
// Every controller has the parameters bool "IsPause" (default true), triggers "Walk", "Damage",
// "Death", "Attack", and ints "DamageNumber", "DeathNumber", "AttackNumber":
//   Idle -> Walk on "Walk"; Walk -> Idle on "IsPause";
//   Idle/Walk -> Hurt<n> on "Damage" with "DamageNumber" == n (other numbers play Hurt0), back to Idle
//   when the clip ends; any state -> Death<n> on "Death" with "DeathNumber" (other numbers: Death0),
//   which is final; Idle/Walk -> Attack<n> on "Attack" with "AttackNumber" (full and upper body only),
//   back to Idle when the clip ends. The full- and lower-body deaths move the body back a little
//   through root motion.
#pragma once

#include "engine/anim/AnimatorController.h"

namespace eng {

class SceneObject;
class Animator;

enum class StickmanRig { FullBody, LowerBody, UpperBody };

class StickmanAnimation {
public:
    static constexpr int kHurtVariants = 2;
    static constexpr int kDeathVariants = 2;
    static constexpr int kAttackVariants = 4;

    static ClipRef Idle(StickmanRig rig);
    static ClipRef Walk(StickmanRig rig);
    static ClipRef Hurt(StickmanRig rig, int variant);
    static ClipRef Death(StickmanRig rig, int variant);
    static ClipRef Attack(StickmanRig rig, int variant);

    // The shared controller of a rig (built on first use).
    static ControllerRef Controller(StickmanRig rig);
    // A new controller of a rig, for callers that want to change it.
    static ControllerRef Build(StickmanRig rig);

    // Puts animators on a stickman built by Stickman::Build. With a separate chest: a lower-body
    // animator on the root and an upper-body animator on the chest bone; otherwise one full-body
    // animator on the root. Returns the root's animator; `chest` receives the chest's (or null).
    static Animator& AddAnimators(SceneObject& root, bool separateChest, Animator** chest = nullptr);
};

}  // namespace eng
