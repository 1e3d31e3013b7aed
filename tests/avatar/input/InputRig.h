// Shared pieces of the avatar input tests: a headless scene with the input service and the UI system
// on an 800 x 600 screen, avatars with named inputs, and sources on objects named after their device.
#pragma once

#include <string>
#include <utility>

#include "avatar/input/AvatarOverallInput.h"
#include "avatar/input/InputComponentController.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestUtil.h"
#include "tests/support/TestScene.h"

namespace avatar_test {

using VI = AvatarOverallInput::VirtualInputComponent;
using InputType = VI::InputType;

struct InputRig {
    eng::test::ScreenSize screen{800, 600};
    eng::test::TestScene scene;
    eng::Input& input = scene.engine().AddSystem<eng::Input>();
    eng::UiSystem& ui = scene.engine().AddSystem<eng::UiSystem>();

    // An avatar with one input per (name, type), in order.
    AvatarOverallInput& Avatar(std::string name,
                               std::initializer_list<std::pair<std::string, InputType>> inputs,
                               eng::SceneObject* parent = nullptr) {
        auto& a = scene.Create(std::move(name), parent).AddComponent<AvatarOverallInput>();
        for (const auto& [key, type] : inputs) {
            AvatarOverallInput::InputEntry e;
            e.key = key;
            e.value->Type = type;
            a.Inputs.push_back(e);
        }
        return a;
    }

    template <class T>
    T& Source(eng::SceneObject& parent, std::string device) {
        return scene.Create(std::move(device), &parent).AddComponent<T>();
    }
};

}  // namespace avatar_test
