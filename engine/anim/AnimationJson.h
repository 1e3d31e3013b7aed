// Reading animation clips and state-machine controllers from JSON content.
//
// Clip:
//   {"name": "Wave", "length": 1.0, "loop": true,
//    "tracks": [{"bone": "Arm", "rotations": [{"t": 0, "euler": [0, 0, 0]}, {"t": 1, "quat": [0, 0, 0, 1]}],
//                "positions": [{"t": 0, "value": [0, 1, 0]}]}],
//    "rootMotion": [{"t": 0, "value": [0, 0, 0]}]}
// Controller (states and destinations by name; a clip is a name for the resolver or an inline clip):
//   {"name": "Door", "defaultState": "Closed",
//    "parameters": [{"name": "Open", "kind": "bool", "default": false}, {"name": "Go", "kind": "trigger"}],
//    "states": [{"name": "Closed", "clip": "door/closed", "speed": 1,
//                "transitions": [{"to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}],
//                                 "exitTime": 0.9, "duration": 0.1}]}],
//    "anyState": [{"to": "Closed", "canTransitionToSelf": false, "conditions": [...]}]}
// Condition modes: If, IfNot, Greater, Less, Equals, NotEqual (with "threshold"). Kinds: float, int,
// bool, trigger. A transition without "exitTime" has none; "duration" defaults to 0.1 seconds.
//
// A document with a missing or mistyped field, an unknown name, or a controller that fails
// Validate() is refused: the result is null and `error` names the place ("states[1].transitions[0].to:
// no state named 'Opne'"). Nothing is half-built.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"

namespace eng {

using ClipResolver = std::function<ClipRef(const std::string& name)>;

ClipRef ReadAnimationClip(const nlohmann::json& doc, std::string& error);
ControllerRef ReadAnimatorController(const nlohmann::json& doc, const ClipResolver& clips,
                                     std::string& error);

}  // namespace eng
