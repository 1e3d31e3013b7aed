/*
 * Copies the target's position to the rig after each frame's updates, so the rig follows movement
 * made in that same frame.
 */
#include "game/player/CameraController.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/player/PlayerController.h"
#include "game/run/LevelManager.h"

void CameraController::Describe(eng::TypeInfo<CameraController>& t) {
    t.Field("followPoint", &CameraController::followPoint);
    t.Field("targetTransform", &CameraController::targetTransform);
}

void CameraController::OnCreate() {
    targetTransform = followPoint;  // a placeholder until the first frame finds the player
}

void CameraController::OnFirstFrame() {
    LevelManager* run = LevelManager::Instance.get();
    // Without a run manager or a player the target stays followPoint, and each update just writes
    // the rig's own position back to it.
    if (run == nullptr) return;
    if (PlayerController* p = run->player.get()) targetTransform = &p->transform();
    run->cameraController = this;
}

void CameraController::OnAfterUpdate() {
    eng::Transform* rig = followPoint.get();
    const eng::Transform* target = targetTransform.get();
    if (rig == nullptr || target == nullptr) return;
    rig->setPosition(target->position());
}
