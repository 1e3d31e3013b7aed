/*
 * Overwrites the rotation the canvas inherits from its parent after the frame's updates, so a turn
 * made during them is cancelled too.
 */
#include "game/player/PlayerCanvasController.h"

#include "engine/reflect/TypeRegistry.h"

void PlayerCanvasController::Describe(eng::TypeInfo<PlayerCanvasController>& t) {
    t.Field("positionOffset", &PlayerCanvasController::positionOffset);
    t.Field("playerTransform", &PlayerCanvasController::playerTransform);
}

void PlayerCanvasController::OnAfterUpdate() {
    Move();
}

void PlayerCanvasController::Move() {
    transform().setRotation(eng::Quat::identity());
}
