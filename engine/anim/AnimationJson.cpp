/*
 * Turns parsed JSON into clips and controllers by recursive descent. Each helper takes the element
 * it reads and a text path to it, and a mismatch throws ReadError with that path, so the builders
 * need no error checks between steps. The two public readers catch the error, store its text and
 * return null; the partly filled object is dropped with its shared pointer. Controllers reuse the
 * clip reader for inline clips, and both kinds of object must pass their own Validate before they
 * are handed out.
 */
#include "engine/anim/AnimationJson.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace eng {

namespace {

using nlohmann::json;

// A failure at a place in the document; caught at the top and turned into the error text.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn because functions such as Kind, Mode and StateIndex end in this call and have no
// value to return after it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ReadError(where + ": " + what);
}

// The result refers into the document and is valid only as long as that is. The object check here
// also covers the optional lookups that follow: on a non-object, find reports the key as absent,
// so the builders read a required field of each element first.
const json& Need(const json& o, const char* key, const std::string& where) {
    if (!o.is_object()) Fail(where, "expected an object");
    auto it = o.find(key);
    if (it == o.end()) Fail(where, std::string("missing \"") + key + "\"");
    return *it;
}

float Number(const json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "expected a number");
    // One beyond a float's range would turn into infinity unseen.
    const double d = v.get<double>();
    // The negated comparison also refuses NaN. A value such as 1e39 fits a double but exceeds the
    // largest float, about 3.4e38, and is refused here.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        Fail(where, "number " + v.dump() + " is out of range for a float");
    return static_cast<float>(d);
}

// The fallback applies only when the key is absent. A key that is present with null or a string is
// an error, so a mistyped value is not silently replaced.
float NumberOr(const json& o, const char* key, float fallback, const std::string& where) {
    auto it = o.find(key);
    return it == o.end() ? fallback : Number(*it, where + "." + key);
}

bool BoolOr(const json& o, const char* key, bool fallback, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_boolean()) Fail(where + "." + key, "expected true or false");
    return it->get<bool>();
}

std::string String(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "expected a string");
    return v.get<std::string>();
}

const json& Array(const json& o, const char* key, const std::string& where, bool required) {
    // Static, because the function returns a reference and an absent optional array still needs
    // something that outlives the call.
    static const json empty = json::array();
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) Fail(where, std::string("missing \"") + key + "\"");
        return empty;
    }
    if (!it->is_array()) Fail(where + "." + key, "expected an array");
    return *it;
}

// The count must match exactly; both shorter and longer arrays are refused, so callers can index
// the result without checks.
std::vector<float> Numbers(const json& v, size_t count, const std::string& where) {
    if (!v.is_array() || v.size() != count)
        Fail(where, "expected an array of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) out.push_back(Number(v[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

Vec3 ReadVec3(const json& v, const std::string& where) {
    auto n = Numbers(v, 3, where);
    return {n[0], n[1], n[2]};
}

// Keys stay in document order and are not sorted here; the owner's Validate refuses a list whose
// times go backwards.
std::vector<PositionKey> PositionKeys(const json& list, const std::string& where) {
    std::vector<PositionKey> keys;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        keys.push_back(
            {Number(Need(list[i], "t", at), at + ".t"), ReadVec3(Need(list[i], "value", at), at + ".value")});
    }
    return keys;
}

// Builds a clip from the document or from a controller's inline clip, with the path prefix telling
// the two apart in messages. Only the name and length are required at the top; without tracks or
// root motion the lists stay empty. The pointer is to a mutable clip while it is filled and
// becomes const when the callers store it as a ClipRef.
std::shared_ptr<AnimationClip> Clip(const json& doc, const std::string& where) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = String(Need(doc, "name", where), where + ".name");
    clip->length = Number(Need(doc, "length", where), where + ".length");
    clip->loop = BoolOr(doc, "loop", false, where);
    const json& tracks = Array(doc, "tracks", where, false);
    for (size_t i = 0; i < tracks.size(); ++i) {
        std::string at = where + ".tracks[" + std::to_string(i) + "]";
        BoneTrack track;
        track.bone = String(Need(tracks[i], "bone", at), at + ".bone");
        const json& rots = Array(tracks[i], "rotations", at, false);
        for (size_t k = 0; k < rots.size(); ++k) {
            std::string kat = at + ".rotations[" + std::to_string(k) + "]";
            RotationKey key;
            key.time = Number(Need(rots[k], "t", kat), kat + ".t");
            // If a key gives both forms, euler is used and quat is ignored. The contains checks
            // must come first, since indexing a const object needs the key to exist.
            if (rots[k].contains("euler")) {
                key.value = Quat::Euler(ReadVec3(rots[k]["euler"], kat + ".euler"));
            } else if (rots[k].contains("quat")) {
                auto q = Numbers(rots[k]["quat"], 4, kat + ".quat");
                // Hand-written components are rarely of exact unit length, which a rotation has to
                // be.
                key.value = Quat{q[0], q[1], q[2], q[3]}.normalized();
            } else {
                Fail(kat, "needs \"euler\" or \"quat\"");
            }
            track.rotations.push_back(key);
        }
        track.positions = PositionKeys(Array(tracks[i], "positions", at, false), at + ".positions");
        clip->tracks.push_back(std::move(track));
    }
    clip->rootMotion = PositionKeys(Array(doc, "rootMotion", where, false), where + ".rootMotion");
    // Runs last because it checks the finished tracks: the length must be above zero and the key
    // times must not decrease.
    std::string problem = clip->Validate();
    if (!problem.empty()) Fail(where, problem);
    return clip;
}

AnimatorParameterKind Kind(const std::string& s, const std::string& where) {
    if (s == "float") return AnimatorParameterKind::Float;
    if (s == "int") return AnimatorParameterKind::Int;
    if (s == "bool") return AnimatorParameterKind::Bool;
    if (s == "trigger") return AnimatorParameterKind::Trigger;
    Fail(where, "unknown kind '" + s + "' (float, int, bool or trigger)");
}

ConditionMode Mode(const std::string& s, const std::string& where) {
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    for (const auto& [name, mode] : modes)
        if (s == name) return mode;
    Fail(where, "unknown mode '" + s + "'");
}

// Searches the raw JSON array rather than the states built so far, so a transition in the first
// state can name the last one. The index fits the finished controller because the reader adds
// exactly one state per array entry, in order. When two states share a name the first is chosen.
int StateIndex(const json& states, const std::string& name, const std::string& where) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].is_object() && states[i].value("name", std::string()) == name)
            return static_cast<int>(i);
    Fail(where, "no state named '" + name + "'");
}

// An exit time counts only if the key is present, so 0 is a real exit time and differs from having
// none.
AnimatorTransition Transition(const json& t, const json& states, const std::string& where) {
    AnimatorTransition out;
    out.destination = StateIndex(states, String(Need(t, "to", where), where + ".to"), where + ".to");
    if (t.contains("exitTime")) {
        out.hasExitTime = true;
        out.exitTime = Number(t["exitTime"], where + ".exitTime");
    }
    out.duration = NumberOr(t, "duration", 0.1f, where);
    out.canTransitionToSelf = BoolOr(t, "canTransitionToSelf", false, where);
    const json& conds = Array(t, "conditions", where, false);
    for (size_t i = 0; i < conds.size(); ++i) {
        std::string at = where + ".conditions[" + std::to_string(i) + "]";
        AnimatorCondition c;
        c.parameter = String(Need(conds[i], "parameter", at), at + ".parameter");
        // Without a mode the condition asks for a set bool or trigger, so {"parameter": "Open"} is
        // enough.
        c.mode = conds[i].contains("mode") ? Mode(String(conds[i]["mode"], at + ".mode"), at + ".mode")
                                           : ConditionMode::If;
        c.threshold = NumberOr(conds[i], "threshold", 0.0f, at);
        out.conditions.push_back(std::move(c));
    }
    return out;
}

}  // namespace

// The error text is cleared first, so after a success it is empty whatever it held before.
// Exceptions of other types pass through to the caller.
ClipRef ReadAnimationClip(const json& doc, std::string& error) {
    error.clear();
    try {
        return Clip(doc, "clip");
    } catch (const ReadError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        // Errors raised by the JSON library itself carry no path from the helpers, so only the
        // document kind is put in front.
        error = std::string("clip: ") + e.what();
    }
    return nullptr;
}

// Reads parameters, then states with their transitions, then the any-state transitions and the
// default state. Destinations are resolved to indices on the way, while parameter names in
// conditions are kept as text for the animator to match.
ControllerRef ReadAnimatorController(const json& doc, const ClipResolver& clips, std::string& error) {
    error.clear();
    try {
        auto c = std::make_shared<AnimatorController>();
        const std::string top = "controller";
        c->name = String(Need(doc, "name", top), "name");
        const json& params = Array(doc, "parameters", top, false);
        for (size_t i = 0; i < params.size(); ++i) {
            std::string at = "parameters[" + std::to_string(i) + "]";
            AnimatorParameterDef d;
            d.name = String(Need(params[i], "name", at), at + ".name");
            // The kind has to be known before the default, because it decides which JSON type the
            // default must have.
            d.kind = Kind(String(Need(params[i], "kind", at), at + ".kind"), at + ".kind");
            if (params[i].contains("default")) {
                const json& v = params[i]["default"];
                switch (d.kind) {
                    case AnimatorParameterKind::Float:
                        d.defaultFloat = Number(v, at + ".default");
                        break;
                    case AnimatorParameterKind::Int:
                        // A number written as 1.0 counts as floating point in the JSON library and
                        // is refused, even though its value is whole.
                        if (!v.is_number_integer()) Fail(at + ".default", "expected a whole number");
                        d.defaultInt = v.get<int>();
                        break;
                    case AnimatorParameterKind::Bool:
                        if (!v.is_boolean()) Fail(at + ".default", "expected true or false");
                        d.defaultBool = v.get<bool>();
                        break;
                    case AnimatorParameterKind::Trigger:
                        Fail(at + ".default", "a trigger has no default");
                }
            }
            c->parameters.push_back(std::move(d));
        }
        const json& states = Array(doc, "states", top, true);
        for (size_t i = 0; i < states.size(); ++i) {
            std::string at = "states[" + std::to_string(i) + "]";
            AnimatorState s;
            s.name = String(Need(states[i], "name", at), at + ".name");
            const json& clip = Need(states[i], "clip", at);
            // An object is a clip written in place and is checked by Clip; otherwise the value
            // must be a name for the resolver.
            if (clip.is_object()) {
                s.clip = Clip(clip, at + ".clip");
            } else {
                std::string name = String(clip, at + ".clip");
                // An empty resolver is tested first, since calling it would throw an exception
                // that neither handler below catches. It then counts as a name that was not found.
                s.clip = clips ? clips(name) : nullptr;
                if (!s.clip) Fail(at + ".clip", "no clip named '" + name + "'");
            }
            s.speed = NumberOr(states[i], "speed", 1.0f, at);
            const json& ts = Array(states[i], "transitions", at, false);
            for (size_t k = 0; k < ts.size(); ++k)
                s.transitions.push_back(
                    Transition(ts[k], states, at + ".transitions[" + std::to_string(k) + "]"));
            c->states.push_back(std::move(s));
        }
        const json& any = Array(doc, "anyState", top, false);
        for (size_t k = 0; k < any.size(); ++k)
            c->anyStateTransitions.push_back(
                Transition(any[k], states, "anyState[" + std::to_string(k) + "]"));
        // Without the key the first state in the document is the default.
        c->defaultState =
            doc.contains("defaultState")
                ? StateIndex(states, String(doc["defaultState"], "defaultState"), "defaultState")
                : 0;
        std::string problem = c->Validate();
        if (!problem.empty()) {
            // The controller's own message is passed on without a path in front.
            error = problem;
            return nullptr;
        }
        return c;
    } catch (const ReadError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        error = std::string("controller: ") + e.what();
    }
    return nullptr;
}

}  // namespace eng
