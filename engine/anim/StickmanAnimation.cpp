/*
 * Generates the stickman's motion in code: small formulas over a phase from 0 to 1 are sampled
 * into animation clips, and the clips become the states of one controller per rig. The clip
 * methods describe the whole body, and Keys and HipsHeight drop the bones the asked rig does not
 * own, so the halves of a split body stay in step with the full one. Build joins the clips with
 * transitions, Controller keeps one built result per rig, and AddAnimators puts those shared
 * controllers on an object tree. Bones left out of a rig's clip get no keys at all, which leaves
 * them to another animator or to other code.
 */
#include "engine/anim/StickmanAnimation.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Stickman.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace B = StickmanBone;

namespace {

// Sorts bones by exclusion: a name that is not in the lower list counts as upper. A new leg bone
// therefore has to be added to the list, or the chest's animator would drive it. The chest itself
// belongs to neither half and is keyed only for the full body.
bool InRig(StickmanRig rig, const std::string& bone) {
    static const char* lower[] = {B::kHips,  B::kSpine,     B::kUpperLegL, B::kLowerLegL,
                                  B::kFootL, B::kUpperLegR, B::kLowerLegR, B::kFootR};
    bool isLower = false;
    for (const char* n : lower) isLower = isLower || bone == n;
    switch (rig) {
        case StickmanRig::FullBody:
            return true;
        case StickmanRig::LowerBody:
            return isLower;
        case StickmanRig::UpperBody:
            return !isLower && bone != B::kChest;
    }
    return true;
}

// Keys a bone's rotation at `steps` + 1 evenly spaced times from f(phase in [0, 1]) in Euler degrees.
void Keys(AnimationClip& c, StickmanRig rig, const char* bone, int steps,
          const std::function<Vec3(float)>& f) {
    if (!InRig(rig, bone)) return;
    // The loop includes both ends, so the last key lands exactly on the clip's length: 8 steps
    // over 2 seconds give 9 keys, 0.25 s apart. The step count must be at least 1 because the
    // phase divides by it. The formula is called here and not kept, so callers may pass lambdas
    // that capture locals by reference.
    for (int i = 0; i <= steps; ++i) {
        float phase = static_cast<float>(i) / static_cast<float>(steps);
        c.AddRotationKey(bone, phase * c.length, f(phase));
    }
}

// Position keys hold the full local offset, so the formula's value is added to the rest height and
// 0 means standing normally. The rest offset comes from the first entry of the bone table, which
// has to remain the hips.
void HipsHeight(AnimationClip& c, StickmanRig rig, int steps, const std::function<float(float)>& f) {
    if (!InRig(rig, B::kHips)) return;
    const Vec3 rest = Stickman::Bones()[0].offset;
    for (int i = 0; i <= steps; ++i) {
        float phase = static_cast<float>(i) / static_cast<float>(steps);
        c.AddPositionKey(B::kHips, phase * c.length, {rest.x, rest.y + f(phase), rest.z});
    }
}

// 0 -> 1 -> 0 over the phase, smooth.
float Bump(float p) {
    // Phase 0.5 gives 1 and both ends give 0, so a pose scaled by this starts and finishes at its
    // base angles.
    return std::sin(p * kPi);
}
// 0 -> 1 eased, reached at `at` and held.
float EaseTo(float p, float at) {
    // The point of arrival must be above 0, as it is a divisor. With 0.75, phase 0.375 gives t =
    // 0.5 and a result of 0.5, and every phase from 0.75 on gives 1.
    float t = Clamp01(p / at);
    return t * t * (3 - 2 * t);
}

const char* RigName(StickmanRig rig) {
    switch (rig) {
        case StickmanRig::FullBody:
            return "Full";
        case StickmanRig::LowerBody:
            return "Lower";
        case StickmanRig::UpperBody:
            return "Upper";
    }
    return "";
}

// The rig is part of the name, so the cuts of one motion stay distinguishable: the upper-body
// "Hurt1" becomes "StickmanUpperHurt1".
std::shared_ptr<AnimationClip> NewClip(const std::string& name, StickmanRig rig, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::string("Stickman") + RigName(rig) + name, length, loop);
}

}  // namespace

// Each sine runs one whole period, so the last key equals the first and the loop closes without a
// jump. The head turns against the spine by the same angle: at phase 0.25 the spine is at 2
// degrees and the head at -2.
ClipRef StickmanAnimation::Idle(StickmanRig rig) {
    auto c = NewClip("Idle", rig, 2.0f, true);
    Keys(*c, rig, B::kSpine, 8, [](float p) { return Vec3{2.0f * std::sin(p * 2 * kPi), 0, 0}; });
    Keys(*c, rig, B::kHead, 8, [](float p) { return Vec3{-2.0f * std::sin(p * 2 * kPi), 0, 0}; });
    Keys(*c, rig, B::kUpperArmL, 8, [](float p) { return Vec3{0, 0, -6.0f - 2.0f * std::sin(p * 2 * kPi)}; });
    Keys(*c, rig, B::kUpperArmR, 8, [](float p) { return Vec3{0, 0, 6.0f + 2.0f * std::sin(p * 2 * kPi)}; });
    // Two equal keys hold the legs at zero rotation, giving them a track in this clip instead of
    // leaving them out.
    Keys(*c, rig, B::kUpperLegL, 1, [](float) { return Vec3{}; });
    Keys(*c, rig, B::kUpperLegR, 1, [](float) { return Vec3{}; });
    return c;
}

ClipRef StickmanAnimation::Walk(StickmanRig rig) {
    auto c = NewClip("Walk", rig, 0.8f, true);
    // A positive turn about +x takes +y toward +z, so it swings a hanging limb backward. The legs
    // swing by +-30 degrees in opposite phase; each knee bends while its leg is behind.
    auto swing = [](float p, float offset) { return std::sin((p + offset) * 2 * kPi); };
    // At phase 0.25 the left thigh is at -30 degrees, in front, and the right one, half a cycle
    // apart, at +30, behind.
    Keys(*c, rig, B::kUpperLegL, 16, [&](float p) { return Vec3{-30.0f * swing(p, 0), 0, 0}; });
    Keys(*c, rig, B::kUpperLegR, 16, [&](float p) { return Vec3{-30.0f * swing(p, 0.5f), 0, 0}; });
    // Clamping at 0 lets the knee bend one way only. The 0.1 offset makes the bend lead the thigh:
    // the left knee peaks at 35 degrees at phase 0.65, while its thigh is furthest back at 0.75.
    // The right knee's 0.6 is the same lead plus half a cycle.
    Keys(*c, rig, B::kLowerLegL, 16, [&](float p) {
        return Vec3{35.0f * std::fmax(0.0f, -swing(p, 0.1f)), 0, 0};
    });
    Keys(*c, rig, B::kLowerLegR, 16, [&](float p) {
        return Vec3{35.0f * std::fmax(0.0f, -swing(p, 0.6f)), 0, 0};
    });
    Keys(*c, rig, B::kSpine, 16, [&](float p) { return Vec3{4.0f, 5.0f * swing(p, 0), 0}; });
    // The hips bob twice per cycle, once for each step: rest height at phases 0, 0.5 and 1, and
    // 0.06 lower at 0.25 and 0.75, when the legs are furthest apart.
    HipsHeight(*c, rig, 16, [](float p) { return -0.03f + 0.03f * std::cos(p * 4 * kPi); });
    // Arms swing against the legs.
    Keys(*c, rig, B::kUpperArmL, 16, [&](float p) { return Vec3{25.0f * swing(p, 0), 0, -6.0f}; });
    Keys(*c, rig, B::kUpperArmR, 16, [&](float p) { return Vec3{25.0f * swing(p, 0.5f), 0, 6.0f}; });
    // The elbow moves between -10 and -30 degrees, so it stays bent throughout the cycle.
    Keys(*c, rig, B::kLowerArmL, 16, [&](float p) { return Vec3{-20.0f - 10.0f * swing(p, 0), 0, 0}; });
    Keys(*c, rig, B::kLowerArmR, 16, [&](float p) { return Vec3{-20.0f - 10.0f * swing(p, 0.5f), 0, 0}; });
    Keys(*c, rig, B::kHead, 16, [&](float p) { return Vec3{0, -4.0f * swing(p, 0), 0}; });
    return c;
}

// Any number is accepted: even ones use the first pose and all others, negative odd ones included,
// the second. The clip's name keeps the number as given.
ClipRef StickmanAnimation::Hurt(StickmanRig rig, int variant) {
    auto c = NewClip("Hurt" + std::to_string(variant), rig, 0.4f, false);
    if (variant % 2 == 0) {  // knocked back
        Keys(*c, rig, B::kSpine, 8, [](float p) { return Vec3{-18.0f * Bump(p), 0, 0}; });
        Keys(*c, rig, B::kHead, 8, [](float p) { return Vec3{-20.0f * Bump(p), 0, 0}; });
        // The sideways angles mirror each other: at mid-clip the left arm reaches -35 degrees and
        // the right +35, and both end 10 degrees out from the body.
        Keys(*c, rig, B::kUpperArmL, 8, [](float p) {
            return Vec3{-30.0f * Bump(p), 0, -10.0f - 25.0f * Bump(p)};
        });
        Keys(*c, rig, B::kUpperArmR, 8, [](float p) {
            return Vec3{-30.0f * Bump(p), 0, 10.0f + 25.0f * Bump(p)};
        });
    } else {  // twisted aside
        Keys(*c, rig, B::kSpine, 8, [](float p) { return Vec3{0, 25.0f * Bump(p), 12.0f * Bump(p)}; });
        Keys(*c, rig, B::kHead, 8, [](float p) { return Vec3{0, 15.0f * Bump(p), 10.0f * Bump(p)}; });
        Keys(*c, rig, B::kUpperArmL, 8, [](float p) { return Vec3{0, 0, -6.0f - 40.0f * Bump(p)}; });
        Keys(*c, rig, B::kUpperArmR, 8, [](float p) { return Vec3{20.0f * Bump(p), 0, 6.0f}; });
    }
    Keys(*c, rig, B::kUpperLegL, 1, [](float) { return Vec3{}; });
    Keys(*c, rig, B::kUpperLegR, 1, [](float) { return Vec3{}; });
    return c;
}

ClipRef StickmanAnimation::Death(StickmanRig rig, int variant) {
    auto c = NewClip("Death" + std::to_string(variant), rig, 0.9f, false);
    // Backward (variant 0) the body turns -90 degrees about +x and lies on its back, legs toward +z;
    // forward (variant 1) it falls on its face. The hips drop to the ground.
    float fall = variant % 2 == 0 ? -90.0f : 90.0f;
    // The turn and the drop of the hips share the same easing, so the body reaches the ground and
    // its final angle together, at 0.675 s of the 0.9 s clip, and holds both to the end.
    Keys(*c, rig, B::kHips, 12, [&](float p) { return Vec3{fall * EaseTo(p, 0.75f), 0, 0}; });
    HipsHeight(*c, rig, 12, [](float p) { return -0.9f * EaseTo(p, 0.75f); });
    // The spine bends a tenth of the fall the other way, 9 degrees against a fall of -90.
    Keys(*c, rig, B::kSpine, 12, [&](float p) { return Vec3{-0.1f * fall * EaseTo(p, 0.75f), 0, 0}; });
    Keys(*c, rig, B::kUpperLegL, 12, [&](float p) { return Vec3{0, 0, -12.0f * EaseTo(p, 0.8f)}; });
    Keys(*c, rig, B::kUpperLegR, 12, [&](float p) { return Vec3{0, 0, 12.0f * EaseTo(p, 0.8f)}; });
    // Only the left knee bends, and it is straight again at the end.
    Keys(*c, rig, B::kLowerLegL, 12, [&](float p) { return Vec3{20.0f * Bump(p), 0, 0}; });
    Keys(*c, rig, B::kUpperArmL, 12, [&](float p) { return Vec3{0, 0, -6.0f - 70.0f * EaseTo(p, 0.7f)}; });
    Keys(*c, rig, B::kUpperArmR, 12, [&](float p) { return Vec3{0, 0, 6.0f + 70.0f * EaseTo(p, 0.7f)}; });
    Keys(*c, rig, B::kHead, 12, [&](float p) { return Vec3{0.3f * fall * Bump(p), 0, 0}; });
    // Only the machine that owns the hips moves the body.
    float slide = variant % 2 == 0 ? -0.35f : 0.25f;
    // The rig test sits in the loop condition, so an upper-body clip gets no root motion keys. The
    // offset along z grows from 0 to -0.35 for even variants, or 0.25 for the others, and then
    // holds.
    for (int i = 0; i <= 6 && InRig(rig, B::kHips); ++i) {
        float p = static_cast<float>(i) / 6.0f;
        c->AddRootMotionKey(p * c->length, {0, 0, slide * EaseTo(p, 0.75f)});
    }
    return c;
}

ClipRef StickmanAnimation::Attack(StickmanRig rig, int variant) {
    auto c = NewClip("Attack" + std::to_string(variant), rig, 0.45f, false);
    // An upper arm turned -90 degrees about +x points forward.
    auto punch = [&](const char* upper, const char* lower, float side) {
        // The side is 1 for the right arm and -1 for the left, mirroring the outward tilt.
        Keys(*c, rig, upper, 9, [=](float p) { return Vec3{-85.0f * Bump(p), 0, side * 6.0f}; });
        // The elbow is nearly straight around mid-clip, when the upper arm is raised furthest, and
        // folds to -60 degrees by the end.
        Keys(*c, rig, lower, 9, [=](float p) {
            return Vec3{-60.0f * (1.0f - Bump(p)) * Bump(p * 0.5f), 0, 0};
        });
    };
    // The double remainder brings negative numbers into range too: -1 gives 3, the overhead swing,
    // where a single remainder would stay -1.
    switch (((variant % kAttackVariants) + kAttackVariants) % kAttackVariants) {
        case 0:
            punch(B::kUpperArmR, B::kLowerArmR, 1);
            break;
        case 1:
            punch(B::kUpperArmL, B::kLowerArmL, -1);
            break;
        case 2:
            punch(B::kUpperArmR, B::kLowerArmR, 1);
            punch(B::kUpperArmL, B::kLowerArmL, -1);
            break;
        default:  // an overhead swing of the right arm
            // The arm is already raised at the first key, -170 degrees, and comes down to -30 by
            // phase 0.8. The short blend into the state is what lifts it.
            Keys(*c, rig, B::kUpperArmR, 9, [](float p) {
                return Vec3{-170.0f + 140.0f * EaseTo(p, 0.8f), 0, 6.0f};
            });
            Keys(*c, rig, B::kSpine, 9, [](float p) { return Vec3{15.0f * Bump(p), 0, 0}; });
            break;
    }
    Keys(*c, rig, B::kHead, 3, [](float p) { return Vec3{5.0f * Bump(p), 0, 0}; });
    return c;
}

ControllerRef StickmanAnimation::Controller(StickmanRig rig) {
    // Built once per rig and shared by every stickman (controllers are immutable).
    static ControllerRef cache[3];
    // The rig's enumerator value is the index, so the array needs one slot for each rig.
    ControllerRef& cached = cache[static_cast<int>(rig)];
    if (!cached) cached = Build(rig);
    return cached;
}

ControllerRef StickmanAnimation::Build(StickmanRig rig) {
    auto c = std::make_shared<AnimatorController>(std::string("Stickman") + RigName(rig));
    c->AddParameter("IsPause", AnimatorParameterKind::Bool);
    // This sets the parameter added last, so it must directly follow the line that adds "IsPause".
    c->parameters.back().defaultBool = true;
    for (const char* t : {"Walk", "Damage", "Death", "Attack"})
        c->AddParameter(t, AnimatorParameterKind::Trigger);
    for (const char* n : {"DamageNumber", "DeathNumber", "AttackNumber"})
        c->AddParameter(n, AnimatorParameterKind::Int);

    const int idle = c->AddState("Idle", Idle(rig));
    const int walk = c->AddState("Walk", Walk(rig));
    c->defaultState = idle;
    c->AddTransition(idle, walk).When("Walk").Blend(0.1f);
    // As "IsPause" starts true, walking lasts only if the caller clears it; otherwise this
    // condition already holds on entering Walk.
    c->AddTransition(walk, idle).When("IsPause").Blend(0.15f);

    // Numbered reactions from idle and walk; an unlisted number plays variant 0.
    auto reactions = [&](const char* trigger, const char* number, const char* stateName, int variants,
                         ClipRef (*clip)(StickmanRig, int)) {
        std::vector<int> made;
        made.reserve(static_cast<size_t>(variants));
        for (int v = 0; v < variants; ++v)
            made.push_back(c->AddState(stateName + std::to_string(v), clip(rig, v)));
        for (int from : {idle, walk}) {
            for (int v = 0; v < variants; ++v)
                c->AddTransition(from, made[static_cast<size_t>(v)])
                    .When(trigger)
                    .When(number, ConditionMode::Equals, static_cast<float>(v))
                    .Blend(0.05f);
            // The fallback has no number condition and would match listed numbers as well, so it
            // is added after them. With two variants, number 5 equals neither 0 nor 1 and ends up
            // here.
            c->AddTransition(from, made[0]).When(trigger).Blend(0.05f);
        }
        // Reactions return to idle when their clip ends, without a trigger. They are entered from
        // idle and walk only, so no transition leads from one reaction straight into another.
        for (int s : made) c->AddTransition(s, idle).ExitTime(1.0f).Blend(0.15f);
    };
    reactions("Damage", "DamageNumber", "Hurt", kHurtVariants, &StickmanAnimation::Hurt);
    // The lower body has no arms to strike with, so it gets no attack states, though its "Attack"
    // parameters are still declared.
    if (rig != StickmanRig::LowerBody)
        reactions("Attack", "AttackNumber", "Attack", kAttackVariants, &StickmanAnimation::Attack);

    std::vector<int> deaths;
    deaths.reserve(kDeathVariants);
    for (int v = 0; v < kDeathVariants; ++v)
        deaths.push_back(c->AddState("Death" + std::to_string(v), Death(rig, v)));
    // Death can interrupt any state, reactions included. No transition back to idle is added for
    // these states, which is what makes them final.
    for (int v = 0; v < kDeathVariants; ++v)
        c->AddAnyStateTransition(deaths[static_cast<size_t>(v)])
            .When("Death")
            .When("DeathNumber", ConditionMode::Equals, static_cast<float>(v))
            .Blend(0.1f);
    c->AddAnyStateTransition(deaths[0]).When("Death").Blend(0.1f);
    return c;
}

Animator& StickmanAnimation::AddAnimators(SceneObject& root, bool separateChest, Animator** chest) {
    // Cleared first so that the caller sees null both without a separate chest and when the chest
    // bone is not found.
    if (chest) *chest = nullptr;
    if (!separateChest) return root.AddComponent<Animator>(Controller(StickmanRig::FullBody));
    Animator& body = root.AddComponent<Animator>(Controller(StickmanRig::LowerBody));
    // The path is fixed and starts below the root. If it does not lead to a bone, the body still
    // gets its lower-body animator and nothing drives the upper half.
    if (Transform* c = root.transform().Find("Hips/Spine/Chest")) {
        Animator& upper = c->object().AddComponent<Animator>(Controller(StickmanRig::UpperBody));
        if (chest) *chest = &upper;
    }
    return body;
}

}  // namespace eng
