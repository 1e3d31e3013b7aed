// Placeholder bodies, replaced by the player's own sources.
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyController.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerCanvasController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerController_Stickman.h"
#include "game/player/TargetPoint.h"

// Empty bodies still matter: virtual functions need definitions to link, and overrides such as
// PlayerController_Stickman::MakeStep call the base version explicitly.
void PlayerController::OnDamage() {}
void PlayerController::Death() {}
void PlayerController::OnChangeHP(float) {}
void PlayerController::Stop() {}
void PlayerController::MakeStep() {}
void PlayerController::PlayAttackAnimation(int) {}
void PlayerController::SetTargetAim(eng::Transform&) {}
void PlayerController::Movement() {}
void PlayerController::AlignmentAngle(float) {}
void PlayerController::StartAttackCycle() {}
// Always true, so callers that leave early for a dead player carry on.
bool PlayerController::IsAlive() const {
    return true;
}
void PlayerController::SearchTarget_Forward() {}
// No object is ever reported as lying within the angle, whatever the arguments.
bool PlayerController::CheckObjectInAngle(eng::Vec2, eng::Vec2, float, eng::Vec2) {
    return false;
}
void PlayerController::OnCreate() {}
void PlayerController::OnFirstFrame() {}
void PlayerController::OnUpdate() {}
void PlayerController::OnCollisionEnter(const eng::Collision&) {}
bool PlayerController::WriteHealthBar() const {
    return false;
}
void PlayerController::HandOverDeath() {}
// The co_return makes this a coroutine that finishes without waiting for anything; with an empty
// body, the function would have no Sequence to return.
eng::Sequence PlayerController::AttackCycle() {
    co_return;
}
eng::Sequence PlayerController::ReleaseDamageLock() {
    co_return;
}
void PlayerController::Describe(eng::TypeInfo<PlayerController>& t) {
    t.Base<Character_Base>();
}
// PlayerController_Stickman.cpp defines these same members, and C++ allows a non-inline function
// one definition per program, so only one of the two sources can be linked in.
void PlayerController_Stickman::Stop() {}
void PlayerController_Stickman::MakeStep() {}
void PlayerController_Stickman::OnDamage() {}
void PlayerController_Stickman::Death() {}
void PlayerController_Stickman::PlayAttackAnimation(int) {}
void PlayerController_Stickman::SetTargetAim(eng::Transform&) {}
void PlayerController_Stickman::OnFirstFrame() {}
void PlayerController_Stickman::Describe(eng::TypeInfo<PlayerController_Stickman>& t) {
    t.Base<PlayerController>();
}
void CameraController::OnCreate() {}
void CameraController::OnFirstFrame() {}
void CameraController::OnAfterUpdate() {}
void CameraController::Describe(eng::TypeInfo<CameraController>&) {}
void PlayerCanvasController::OnAfterUpdate() {}
void PlayerCanvasController::Move() {}
void PlayerCanvasController::Describe(eng::TypeInfo<PlayerCanvasController>&) {}
void TargetPoint::OnUpdate() {}
void TargetPoint::Describe(eng::TypeInfo<TargetPoint>&) {}
// Unlike the empty bodies above, these keep real state: an enemy is in the list from creation
// until Unlist runs, at the latest on destruction.
void EnemyController::OnCreate() {
    enemies.push_back(this);
}
void EnemyController::OnDestroyed() {
    Unlist();
}
void EnemyController::Unlist() {
    // std::erase removes every matching entry and does nothing when there is none, so unlisting
    // twice does no harm.
    std::erase(enemies, this);
}
void EnemyController::Describe(eng::TypeInfo<EnemyController>& t) {
    t.Base<Character_Base>();
}
