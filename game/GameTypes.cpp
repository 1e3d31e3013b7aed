/*
 * Tells the engine's reflection which game types exist and, for a handful of them, which members
 * can be reached by name. The Describe functions pair a text name with a member pointer and may
 * add a rule on the value. RegisterGameTypes then adds the types one by one to the global
 * registry, so it belongs at start-up, before anything looks a type up there. The long include
 * list serves that function: each Add takes the class itself as a template argument, so its
 * declaration must be visible here.
 */
#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/effects/BloodPool.h"
#include "game/effects/BloodPoolOnCollision.h"
#include "game/effects/BloodPoolOnDeath.h"
#include "game/effects/BodeisBloodCounters.h"
#include "game/effects/ConstantRotation.h"
#include "game/effects/CraksGen.h"
#include "game/effects/DecorRndGen.h"
#include "game/effects/EnableRndObject.h"
#include "game/effects/InstantTorque.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/NoiseController.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/effects/RagdollOnDeath.h"
#include "game/effects/RendererDamageEffect.h"
#include "game/effects/ScaleInTime.h"
#include "game/effects/StopParticlesAtSpeed.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/CrystalXP.h"
#include "game/leveling/GemXP.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/leveling/ItemsMagnet.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"
#include "game/leveling/SlopedSlider.h"
#include "game/leveling/TableExp.h"
#include "game/leveling/UI_BossHealth.h"
#include "game/leveling/UI_CharHealth.h"
#include "game/leveling/UI_DamageNumbers.h"
#include "game/leveling/UI_InfoPanel.h"
#include "game/leveling/UI_MainManager.h"
#include "game/leveling/UI_OverheadBar.h"
#include "game/loot/Award.h"
#include "game/loot/Awards.h"
#include "game/loot/FinalWindow.h"
#include "game/loot/LootboxController.h"
#include "game/loot/VictoryWindow.h"
#include "game/menu/MenuNavigator.h"
#include "game/menu/MoveHintFade.h"
#include "game/menu/PauseMenu.h"
#include "game/menu/RunEndMenu.h"
#include "game/menu/SelectionRecords.h"
#include "game/menu/SettingsPanel.h"
#include "game/player/CameraController.h"
#include "game/player/JoystickController.h"
#include "game/player/KeySteering.h"
#include "game/player/PlayerCanvasController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerController_Stickman.h"
#include "game/player/PlayerHitFeedback.h"
#include "game/player/TargetPoint.h"
#include "game/player/UI_JoystickTeleportPanel.h"
#include "game/run/AnimatorData.h"
#include "game/run/AudioSourceRandomizer.h"
#include "game/run/Character_Base.h"
#include "game/run/EventsManager.h"
#include "game/run/HealthController.h"
#include "game/run/HordeMusic.h"
#include "game/run/LevelManager.h"
#include "game/run/PlayerData.h"
#include "game/run/StageDirector.h"

// ---- enemies and spawners ----
#include "game/enemies/BaseSpawner.h"
#include "game/enemies/CircularSpawner.h"
#include "game/enemies/DestroyOnOwnerDeath.h"
#include "game/enemies/RandomSpawner.h"
#include "game/enemies/SpawnersManager.h"
// ---- leveling: catalogue, loadout, level-up and loadout UI ----
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingContents.h"
#include "game/leveling/Leveling_UI_ItemsPanel.h"
#include "game/leveling/PerksPanel.h"
// ---- loot: award kinds, reward particles, chest marker ----
#include "game/loot/LootController.h"
#include "game/loot/RewardPSCollisionController.h"
// ---- weapons and projectiles ----
#include "game/effects/TimedDestroy.h"
#include "game/weapons/GenericProjectile.h"
#include "game/weapons/ProjectilePropogator.h"
#include "game/weapons/ProjectileShadow.h"
#include "game/weapons/ProjectileSpin.h"
#include "game/weapons/ProjectileWanderer.h"
#include "game/weapons/WandBolt.h"
#include "game/weapons/WandTurret.h"
#include "game/weapons/WandTurretLeveler.h"
#include "game/weapons/proj_mod_aimOwner.h"
#include "game/weapons/proj_mod_returnAfterFirstHit.h"
#include "game/weapons/wep_GenericArealDenialSpawner.h"
#include "game/weapons/wep_GenericBulletShooter.h"
#include "game/weapons/wep_GenericMortar.h"
#include "game/weapons/wep_GenericOrbital.h"
#include "game/weapons/wep_TargetFinder.h"
// ---- perks ----
#include "game/perks/PeaksEffect.h"
#include "game/perks/PerkIcon.h"
#include "game/perks/ScriptEffect.h"
#include "game/perks/ShieldPerk.h"
#include "game/perks/SpikesPerk.h"
#include "game/perks/SpikesZone.h"
// ---- the arena's stand-in weapon ----
#include "game/ArenaPulse.h"
#include "game/ArenaSoundCues.h"
#include "game/vehicles/AllyController.h"
#include "game/vehicles/CarMoveController.h"
#include "game/vehicles/CarNavigationSystem.h"
#include "game/vehicles/DoorData.h"
#include "game/vehicles/JoystickPlayerController.h"
#include "game/vehicles/VehicleGate.h"
#include "game/vehicles/VehicleKeys.h"
#include "game/vehicles/VehicleStick.h"
// ---- the split-body player and its squad ----
#include "game/player/CharacterLoadout.h"
#include "game/player/CharacterRoster.h"
#include "game/player/CharacterSelector.h"
#include "game/squad/BonesAvatar.h"
#include "game/squad/MotionCapturer.h"
#include "game/squad/MultiSkelet_TargetEnemy.h"
#include "game/squad/MultiSkelet_TargetObject_timed.h"
#include "game/squad/MultiSkeletalController.h"
#include "game/squad/PlayerCharController.h"
// ---- crowd test scenes ----
#include "game/crowdtest/AI_SpeedChanger.h"
#include "game/crowdtest/EnemiesContainer.h"
#include "game/crowdtest/EnemyCounterTMP.h"
#include "game/crowdtest/Movement.h"
#include "game/crowdtest/Projectile.h"
#include "game/crowdtest/ScenesMenuScript.h"
#include "game/crowdtest/SimplestAI.h"
#include "game/crowdtest/Spawner.h"
#include "game/crowdtest/UI_Test.h"

using eng::TypeInfo;

// ---- run ----
void AnimatorData::Describe(TypeInfo<AnimatorData>& t) {
    // The text is the name that data uses, the pointer is the member behind it. Renaming the C++
    // member only changes the pointer; changing the text breaks whatever refers to the field by
    // its old name.
    t.Field("MinDamageNumber", &AnimatorData::MinDamageNumber);
    t.Field("MaxDamageNumber", &AnimatorData::MaxDamageNumber);
    t.Field("MinDeathNumber", &AnimatorData::MinDeathNumber);
    t.Field("MaxDeathNumber", &AnimatorData::MaxDeathNumber);
    // Ordered finds its two fields by text, so both names must match the Field lines above letter
    // for letter, and the compiler does not check that. The lower bound comes first: a pair of 1
    // and 3 is in order, 3 and 1 is not.
    t.Ordered("MinDamageNumber", "MaxDamageNumber");
    t.Ordered("MinDeathNumber", "MaxDeathNumber");
}

void Character_Base::Describe(TypeInfo<Character_Base>& t) {
    t.Field("damage", &Character_Base::damage);
    t.Field("animatorData", &Character_Base::animatorData);
    // Differs from the field "damage" only in the capital letter, so the two names must not be
    // swapped. It is given a single accessor and no setter, so through this name the value can be
    // read but not assigned.
    t.Property("Damage", &Character_Base::Damage);
}

void HealthController::Describe(TypeInfo<HealthController>& t) {
    t.Field("team", &HealthController::team);
    // The two health rules differ at zero: a MaxHP of 0 is refused, since a character needs some
    // health to have a maximum, while a currentHP of 0 is a valid value and only a negative one
    // breaks the rule.
    t.Field("MaxHP", &HealthController::MaxHP, eng::Rule().Above(0));
    t.Field("currentHP", &HealthController::currentHP, eng::Rule().AtLeast(0));
    // The odd capitals are part of the name: a lookup has to spell it "IsLIfe" as here. It has no
    // setter, so it only reports.
    t.Property("IsLIfe", &HealthController::IsLIfe);
    // Getter and setter are both given, so unlike IsLIfe this one can also be written by name, and
    // a write goes through setImmunity rather than straight into a member.
    t.Property("Immunity", &HealthController::Immunity, &HealthController::setImmunity);
    t.Method("ChangeHP", &HealthController::ChangeHP);
}

// Exposes no member by name, yet the type is still added below, so it can be found as a type. The
// parameter name is commented out because nothing uses it.
void EventsManager::Describe(TypeInfo<EventsManager>& /*t*/) {}

void AudioSourceRandomizer::Describe(TypeInfo<AudioSourceRandomizer>& t) {
    t.Field("audioClipList", &AudioSourceRandomizer::audioClipList);
    t.Field("playOnStart", &AudioSourceRandomizer::playOnStart);
    t.Field("singleSoundPlay", &AudioSourceRandomizer::singleSoundPlay);
    // Registered as a method next to the fields, so Play can be reached by name as well as from
    // C++; its text name has to stay if the function is ever renamed.
    t.Method("Play", &AudioSourceRandomizer::Play);
}

// ---- effects, loot ----
void BloodPool::Describe(TypeInfo<BloodPool>& /*t*/) {}

// Adds the game's types to the registry that the whole process shares. The avatar toolkit's types
// are not added here: they have their own call, RegisterAvatarTypes. A new type needs its include
// above and an Add line below.
void RegisterGameTypes() {
    auto& r = eng::TypeRegistry::Global();
    r.Add<AnimatorData>();
    r.Add<Character_Base>();
    r.Add<HealthController>();
    r.Add<EventsManager>();
    r.Add<AudioSourceRandomizer>();
    r.Add<PlayerData>();
    r.Add<LevelManager>();
    // Restarter and SelectCharacterCanvas have no include named after them; their declarations
    // come in through one of the other headers. Removing an include that looks unused can
    // therefore break lines like these.
    r.Add<Restarter>();
    r.Add<SelectCharacterCanvas>();
    r.Add<PlayerController>();
    r.Add<PlayerController_Stickman>();
    r.Add<CameraController>();
    r.Add<PlayerCanvasController>();
    r.Add<TargetPoint>();
    r.Add<PlayerHitFeedback>();
    r.Add<JoystickController>();
    r.Add<UI_JoystickTeleportPanel>();
    r.Add<EnemyController>();
    r.Add<SlopedSlider>();
    r.Add<UI_InfoPanel>();
    r.Add<UI_CharHealth>();
    r.Add<UI_OverheadBar>();
    r.Add<UI_BossHealth>();
    r.Add<UI_DamageNumbers>();
    r.Add<FinalWindow>();
    r.Add<VictoryWindow>();
    r.Add<StageDirector>();
    r.Add<HordeMusic>();
    r.Add<BossController>();
    r.Add<Leveling_UI_LevelupWindow>();
    r.Add<LevelingManager>();
    r.Add<UI_MainManager>();
    r.Add<TableExp>();
    r.Add<BloodPool>();
    r.Add<LootboxController>();
    r.Add<Award>();
    r.Add<Awards>();
    r.Add<GemXP>();
    r.Add<CrystalXP>();
    r.Add<ItemsMagnet>();
    r.Add<ObjectLimitPool>();
    r.Add<LevelQualitySettings>();
    r.Add<RagdollOnDeath>();
    r.Add<ConstantRotation>();
    // The spelling follows the class name, here as in BodeisBloodCounters or ProjectilePropogator;
    // changing a letter in this line alone does not compile.
    r.Add<CraksGen>();
    r.Add<DecorRndGen>();
    r.Add<EnableRndObject>();
    r.Add<InstantTorque>();
    r.Add<NoiseController>();
    r.Add<ScaleInTime>();
    r.Add<StopParticlesAtSpeed>();
    r.Add<BloodPoolOnDeath>();
    r.Add<BloodPoolOnCollision>();
    r.Add<RendererDamageEffect>();
    r.Add<BodeisBloodCounters>();

    // enemies and spawners
    r.Add<DestroyOnOwnerDeath>();
    r.Add<BaseSpawner>();
    r.Add<CircularSpawner>();
    r.Add<RandomSpawner>();
    // A type nested in SpawnersManager gets a line of its own: adding the outer class names only
    // that class, not the records declared inside it.
    r.Add<SpawnersManager::SpawnerEntry>();
    r.Add<SpawnersManager>();
    // leveling: catalogue records, loadout, level-up and loadout UI
    r.Add<ItemLevel>();
    r.Add<CharacterItem>();
    r.Add<ItemLevelName>();
    r.Add<CraftingReceipt>();
    r.Add<LevelingContents>();
    r.Add<CharacterSlot>();
    // Its outer class, LevelingManager, was added much earlier, with the run's types. The list
    // does not keep nested types next to their owners throughout, so search the whole function
    // before adding one, or it may end up in it twice.
    r.Add<LevelingManager::CompileHelper>();
    r.Add<LevelingCharacter>();
    r.Add<Leveling_UI_ItemsPanel>();
    r.Add<PerksPanel>();
    // loot: award kinds, reward particles, chest marker
    r.Add<Coin>();
    // The award kinds are separate types beside Award and Awards, so a new kind needs its own line
    // here too.
    r.Add<Diamond>();
    r.Add<HealingAward>();
    r.Add<PartMap>();
    r.Add<RewardPSCollisionController>();
    r.Add<LootController>();
    // weapons and projectiles
    r.Add<wep_TargetFinder>();
    // Not the same class as Projectile, which is added further down with the crowd test scenes.
    // Both names compile in either place, so a mix-up would go unnoticed by the compiler.
    r.Add<GenericProjectile>();
    r.Add<ProjectilePropogator>();
    r.Add<ProjectileWanderer>();
    r.Add<proj_mod_returnAfterFirstHit>();
    r.Add<proj_mod_aimOwner>();
    r.Add<ProjectileShadow>();
    r.Add<ProjectileSpin>();
    r.Add<wep_GenericBulletShooter>();
    r.Add<wep_GenericArealDenialSpawner>();
    r.Add<wep_GenericMortar>();
    r.Add<wep_GenericOrbital>();
    r.Add<WandTurret>();
    r.Add<WandBolt>();
    r.Add<WandTurretLeveler>();
    r.Add<TimedDestroy>();
    // perks
    r.Add<ShieldPerk>();
    r.Add<SpikesPerk>();
    r.Add<SpikesZone>();
    r.Add<ScriptEffect>();
    // Peak is added separately from PeaksEffect; the two names differ by more than an ending and
    // stand for two types.
    r.Add<Peak>();
    r.Add<PeaksEffect>();
    r.Add<PerkIcon>();
    // the arena's stand-in weapon
    r.Add<arena::ArenaPulse>();
    // ArenaPulse and ArenaSoundCues live in namespace arena, hence the qualified names. Their
    // Describe functions sit in their own source files, so a new field of theirs is added there
    // and this list stays as it is.
    r.Add<arena::ArenaSoundCues>();
    // the vehicle scene: cart, stick, allies and doors
    r.Add<CarMoveController>();
    // A different class from JoystickController and from PlayerController, both added near the
    // top; the similar names are easy to confuse.
    r.Add<JoystickPlayerController>();
    r.Add<VehicleStick>();
    r.Add<VehicleKeys>();
    r.Add<DoorData>();
    r.Add<VehicleGate>();
    r.Add<AllyController>();
    r.Add<CarNavigationSystem>();
    // the split-body player and its squad
    r.Add<CharacterRoster::Character>();
    r.Add<CharacterRoster>();
    r.Add<CharacterSelector>();
    r.Add<CharacterLoadout>();
    r.Add<PlayerCharController>();
    // The nested record is added beside its owner, as with CharacterRoster::Character above.
    r.Add<MultiSkeletalController::SkeletalBindingInfo>();
    r.Add<MultiSkeletalController>();
    r.Add<MultiSkelet_TargetEnemy>();
    r.Add<MultiSkelet_TargetObject_timed>();
    r.Add<BonesAvatar>();
    r.Add<MotionCapturer>();
    // the crowd test scenes
    r.Add<SimplestAI>();
    // Spawner, Projectile and Movement are very general names used without a namespace. A second
    // class with one of these names at global scope would clash with them, so new types should be
    // named apart.
    r.Add<Spawner>();
    r.Add<AI_SpeedChanger>();
    r.Add<EnemiesContainer>();
    r.Add<EnemyCounterTMP>();
    r.Add<UI_Test>();
    r.Add<ScenesMenuScript>();
    r.Add<Projectile>();
    r.Add<Movement>();
    // pause, settings, menus driven by keys and the pad, key steering
    r.Add<MenuNavigator>();
    r.Add<SettingsPanel>();
    r.Add<PauseMenu>();
    r.Add<RunEndMenu>();
    r.Add<MoveHintFade>();
    r.Add<SelectionRecords>();
    // Forgetting a line in this list still compiles: the type just is not registered by this
    // function, and that shows only when something looks it up at run time.
    r.Add<KeySteering>();
}
