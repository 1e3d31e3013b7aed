// The animation area's types in the registry: the animator and dismemberment components, and
// controllers and clips as content assets read by the area's own JSON reader (AnimationJson.h):
//   {"kind": "animatorController", "name": "Door", "states": [...], ...}
//   {"kind": "animationClip", "name": "Wave", "length": 1, "tracks": [...]}
// A controller state's "clip" may name a clip file of the content folder ("anim/Wave.json").
// A controller built in code is named by its builder instead of states, with no other member:
//   {"kind": "animatorController", "builder": "StickmanUpperBody"}
// (StickmanFullBody, StickmanLowerBody, StickmanUpperBody: the shared controllers of
// StickmanAnimation.h).
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationJson.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Dismemberment.h"
#include "engine/anim/StickmanAnimation.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/JsonIO.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

namespace {

// The anim reader's "states[1].to: no state named 'X'" split into the member and the problem; its
// top-level place names ("controller", "clip") stand for the file itself.
void FailFromAnimError(JsonReader& values, const std::string& error, const char* top) {
    size_t colon = error.find(": ");
    std::string where = colon == std::string::npos ? "" : error.substr(0, colon);
    std::string what = colon == std::string::npos ? error : error.substr(colon + 2);
    if (where == top) where.clear();
    if (where.rfind(std::string(top) + ".", 0) == 0) where = where.substr(std::string(top).size() + 1);
    if (!where.empty()) values.PushMember(where);
    values.Fail(what);
    if (!where.empty()) values.PopMember();
}

// The document without its "kind", in the anim reader's JSON flavour.
nlohmann::json WithoutKind(const Json& file) {
    Json body = file;
    body.erase("kind");
    return nlohmann::json::parse(body.dump());
}

// A controller named by its builder; null (with the reader failed) for an unknown builder or a
// member besides "kind" and "builder".
ControllerRef BuiltController(JsonReader& values, const Json& file) {
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (it.key() == "kind" || it.key() == "builder") continue;
        values.PushMember(it.key());
        values.Fail("a controller named by its builder takes no other member");
        values.PopMember();
        return nullptr;
    }
    static const std::pair<const char*, StickmanRig> kBuilders[] = {
        {"StickmanFullBody", StickmanRig::FullBody},
        {"StickmanLowerBody", StickmanRig::LowerBody},
        {"StickmanUpperBody", StickmanRig::UpperBody}};
    const Json& builder = file["builder"];
    if (builder.is_string())
        for (const auto& [name, rig] : kBuilders)
            if (builder.get<std::string>() == name) return StickmanAnimation::Controller(rig);
    values.PushMember("builder");
    values.Fail((builder.is_string() ? "unknown controller builder '" + builder.get<std::string>() + "'"
                                     : "expected a builder name, got " + DescribeJson(builder)) +
                " (StickmanFullBody, StickmanLowerBody, StickmanUpperBody)");
    values.PopMember();
    return nullptr;
}

}  // namespace

void Describe(EnumInfo<AnimatorUpdateMode>& e) {
    e.Value("Scaled", AnimatorUpdateMode::Scaled).Value("Unscaled", AnimatorUpdateMode::Unscaled);
}

void Describe(EnumInfo<AnimatorCullingMode>& e) {
    e.Value("AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate)
        .Value("CullCompletely", AnimatorCullingMode::CullCompletely);
}

void AnimationClip::Describe(TypeInfo<AnimationClip>& t) {
    t.Field("name", &AnimationClip::name);
    t.Field("length", &AnimationClip::length);
    t.Field("loop", &AnimationClip::loop);
    t.JsonAsset("animationClip",
                [](JsonReader& values, const Json& file) -> std::shared_ptr<const AnimationClip> {
                    std::string error;
                    ClipRef clip = ReadAnimationClip(WithoutKind(file), error);
                    if (!clip) FailFromAnimError(values, error, "clip");
                    return clip;
                });
}

void AnimatorController::Describe(TypeInfo<AnimatorController>& t) {
    t.Field("name", &AnimatorController::name);
    t.Field("defaultState", &AnimatorController::defaultState);
    t.Property("stateCount", [](const AnimatorController& c) { return static_cast<int>(c.states.size()); });
    t.JsonAsset("animatorController",
                [](JsonReader& values, const Json& file) -> std::shared_ptr<const AnimatorController> {
                    if (file.contains("builder")) return BuiltController(values, file);
                    // Clip names ending in .json are clip files under the content folder.
                    // (read by a copy of the reader, so that the anim reader's own error names the
                    // state the clip belongs to and the library's reason replaces its own text).
                    std::string clipError;
                    auto clips = [&values, &clipError](const std::string& name) -> ClipRef {
                        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) return nullptr;
                        JsonReader probe = values;
                        ClipRef clip;
                        if (!probe.Read(*TypeOf<ClipRef>(), &clip, Json{{"asset", name}}))
                            clipError = probe.error();
                        return clip;
                    };
                    std::string error;
                    ControllerRef c = ReadAnimatorController(WithoutKind(file), clips, error);
                    if (!c) {
                        if (!clipError.empty()) error = error.substr(0, error.find(": ") + 2) + clipError;
                        FailFromAnimError(values, error, "controller");
                    }
                    return c;
                });
}

void Animator::Describe(TypeInfo<Animator>& t) {
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Field("updateMode", &Animator::updateMode);
    t.Field("cullingMode", &Animator::cullingMode);
    t.Field("cullingRadius", &Animator::cullingRadius);
    t.Field("speed", &Animator::speed);
    t.Setting("controller", &Animator::controller, &Animator::setController);
    t.Property("currentState", &Animator::currentState);
    t.Property("currentStateName", [](const Animator& a) { return std::string(a.currentStateName()); });
    t.Property("stateTime", &Animator::stateTime);
    t.Property("isInTransition", &Animator::isInTransition);
    t.Method(
        "SetTrigger", +[](Animator& a, const std::string& name) { a.SetTrigger(name); });
    t.Method(
        "ResetTrigger", +[](Animator& a, const std::string& name) { a.ResetTrigger(name); });
    t.Method(
        "SetBool", +[](Animator& a, const std::string& name, bool v) { a.SetBool(name, v); });
    t.Method(
        "SetInteger", +[](Animator& a, const std::string& name, int v) { a.SetInteger(name, v); });
    t.Method(
        "SetFloat", +[](Animator& a, const std::string& name, float v) { a.SetFloat(name, v); });
    t.Method("Rebind", &Animator::Rebind);
}

void Dismemberment::Describe(TypeInfo<Dismemberment>& t) {
    t.Field("fragments", &Dismemberment::fragments);
    t.Field("cutDuration", &Dismemberment::cutDuration);
    t.Field("severedMass", &Dismemberment::severedMass);
    t.Field("severedRadius", &Dismemberment::severedRadius);
    t.Method(
        "Cut", +[](Dismemberment& d, const std::string& name) { d.Cut(name); });
}

void RegisterAnimTypes(TypeRegistry& r) {
    r.Add<AnimationClip>();
    r.Add<AnimatorController>();
    r.Add<Animator>();
    r.Add<Dismemberment>();
}

}  // namespace eng
