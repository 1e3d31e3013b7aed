// Shared pieces of the camera tests: an avatar (named inputs, camera modes, an avatar root) with a
// pivot and a camera rig under it (view camera, rig controller, a camera).
#pragma once

#include <string>
#include <utility>

#include "avatar/AvatarTypes.h"
#include "avatar/camera/CameraCollisionController.h"
#include "avatar/camera/CameraViewConfiguration.h"
#include "avatar/camera/CameraViewController.h"
#include "avatar/camera/PlayerCameraController.h"
#include "avatar/input/AvatarOverallInput.h"
#include "engine/render/Camera.h"
#include "tests/support/TestScene.h"

namespace avatar_test {

using CameraConfiguration = CameraViewConfiguration::CameraConfiguration;

struct CameraAvatar {
    eng::SceneObject* object = nullptr;
    AvatarOverallInput* avatar = nullptr;
    CameraViewConfiguration* modes = nullptr;
    eng::SceneObject* pivot = nullptr;
};

struct CameraRig {
    eng::test::TestScene scene;

    CameraRig() { RegisterAvatarTypes(); }

    // An avatar with a "ViewDelta" direction input, a pivot 1 unit up and the given modes; the
    // pivot is every mode's origin.
    CameraAvatar Avatar(std::string name,
                        std::initializer_list<std::pair<std::string, CameraConfiguration>> modes,
                        eng::SceneObject* parent = nullptr, bool root = true) {
        CameraAvatar a;
        a.object = &scene.Create(std::move(name), parent);
        a.avatar = &a.object->AddComponent<AvatarOverallInput>();
        AvatarOverallInput::InputEntry view;
        view.key = "ViewDelta";
        view.value->Type = AvatarOverallInput::VirtualInputComponent::InputType::Direction;
        a.avatar->Inputs.push_back(view);
        a.pivot = &scene.Create("Pivot", a.object);
        a.pivot->transform().setLocalPosition({0, 1, 0});
        a.modes = &a.object->AddComponent<CameraViewConfiguration>();
        for (auto [key, mode] : modes) {
            mode.Origin = &a.pivot->transform();
            CameraViewConfiguration::Entry e;
            e.key = key;
            e.value = mode;
            a.modes->Configurations.push_back(e);
        }
        if (root) a.object->AddComponent<CameraCollisionController>();
        return a;
    }

    eng::SceneObject* rig = nullptr;
    CameraViewController* view = nullptr;
    PlayerCameraController* player = nullptr;
    eng::Camera* camera = nullptr;

    // The rig under `parent`: view camera first, so that taking control finds it.
    void Rig(eng::SceneObject& parent) {
        rig = &scene.Create("Rig", &parent);
        view = &rig->AddComponent<CameraViewController>();
        camera = &scene.Create("Eye", rig).AddComponent<eng::Camera>();
        player = &rig->AddComponent<PlayerCameraController>();
    }

    void SetView(CameraAvatar& a, eng::Vec2 delta) {
        a.avatar->inputs().Find("ViewDelta")->Direction = delta;
    }
};

}  // namespace avatar_test
