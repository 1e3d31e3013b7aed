// The stage in the arena run scene: the bosses' telegraphed slam, the win on the final boss's death
// and the victory window, the overhead health bars, the pooled damage numbers and the player's hit
// feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Vibrator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/ArenaAutopilot.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/RandomSpawner.h"
#include "game/leveling/UI_CharHealth.h"
#include "game/leveling/UI_DamageNumbers.h"
#include "game/leveling/UI_MainManager.h"
#include "game/leveling/UI_OverheadBar.h"
#include "game/menu/BestRun.h"
#include "game/menu/MenuNavigator.h"
#include "game/menu/PauseMenu.h"
#include "game/menu/RunEndMenu.h"
#include "game/player/PlayerHitFeedback.h"
#include "game/run/HordeMusic.h"
#include "game/run/RunStats.h"
#include "game/run/StageDirector.h"
#include "tests/game/run/ArenaRun.h"
#include "tests/support/TestScene.h"

namespace {

struct Stage : arena_test::ArenaRun {
    eng::Engine& engine() { return scene->engine(); }
    HealthController& playerHealth() { return *player()->healthController; }
    eng::Vec3 playerAt() { return player()->transform().position(); }
    // A fresh run scene, for the next case of a table.
    void Fresh() {
        scene.reset();
        SetUp();
    }

    // A boss of the scene's timetable ("Boss10" or "Boss15") standing still `dx` from the player.
    BossController& SpawnBoss(const std::string& which, float dx) {
        eng::SceneObject* spawner = engine().FindByPath("Waves/" + which);
        EXPECT_NE(spawner, nullptr);
        const auto& prefab = spawner->GetComponent<RandomSpawner>()->SpawnedPrefabs.at(0);
        eng::SceneObject* boss =
            engine().Instantiate(*prefab, playerAt() + eng::Vec3{dx, 0, 0}, eng::Quat::identity());
        boss->GetComponent<EnemyController>()->speed = 0;  // it stays where it was put
        return *boss->GetComponent<BossController>();
    }
};

// The slam lands where its ring was shown: a player inside the ring is hurt by the slam's damage even
// when the boss has walked off since, and a player outside it is not.
TEST_F(Stage, TheSlamHurtsOnlyInsideItsWarningRing) {
    struct Case {
        const char* what;
        float distance;       // player to boss when the warning starts
        float bossMovesAway;  // how far the boss goes once the ring shows
        bool hurt;
    };
    for (const Case c : {Case{"well inside", 2.5f, 0, true}, Case{"at the rim's inside", 4.3f, 0, true},
                         Case{"just outside", 4.8f, 0, false}, Case{"outside, in reach", 7.0f, 0, false},
                         Case{"inside, boss leaves", 2.5f, 12, true}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        BossController& boss = SpawnBoss("Boss10", c.distance);
        boss.slamCooldown = 0;
        ASSERT_TRUE(scene->StepUntil([&] { return boss.telegraphing(); }, 10));
        const eng::Decal* ring = boss.warningRing.get();
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->object().activeInHierarchy());
        EXPECT_FLOAT_EQ(ring->size, boss.slamRadius * 2);
        if (c.bossMovesAway > 0)
            boss.transform().setPosition(boss.transform().position() + eng::Vec3{c.bossMovesAway, 0, 0});
        playerHealth().MaxHP = playerHealth().currentHP = 1000;
        const float before = playerHealth().currentHP;
        ASSERT_TRUE(scene->StepUntil([&] { return !boss.telegraphing(); }, 200));
        EXPECT_FALSE(ring->object().activeInHierarchy());
        EXPECT_FLOAT_EQ(before - playerHealth().currentHP, c.hurt ? boss.slamDamage : 0.0f);
    }
}

// Only the final boss's death wins: the horde leaves, the timer stops, and two seconds later the
// victory window shows the run time and counts up like the end-of-run window.
TEST_F(Stage, TheFinalBossDeathWinsAndOpensTheVictoryWindow) {
    for (const bool final : {false, true}) {
        SCOPED_TRACE(final);
        Fresh();
        RunStats::Reset();
        scene->StepSeconds(3);  // the first walkers are out
        BossController& boss = SpawnBoss(final ? "Boss15" : "Boss10", 30);
        scene->Step();
        EXPECT_EQ(BossController::bosses.size(), 1u);
        boss.health->ChangeHP(-1e9f);
        scene->Step();
        StageDirector& stage = *StageDirector::Instance;
        EXPECT_EQ(stage.won(), final);
        EXPECT_TRUE(BossController::bosses.empty());
        EXPECT_EQ(RunStats::figures().bossesKilled, 1);
        VictoryWindow& window = *stage.victoryWindow;
        if (!final) {
            scene->StepSeconds(3);
            EXPECT_FALSE(window.object().activeInHierarchy());
            EXPECT_TRUE(UI_MainManager::Instance->isPlayerAlive);
            continue;
        }
        EXPECT_TRUE(EnemyController::enemies.empty());
        const float timer = UI_MainManager::Instance->timer;
        scene->StepSeconds(1.9f);
        EXPECT_FALSE(window.object().activeInHierarchy());
        scene->StepSeconds(0.2f);
        EXPECT_TRUE(window.object().activeInHierarchy());
        RunStats::SampleFrame();  // as the program does after every frame
        EXPECT_EQ(window.timerText->text, "0:0" + std::to_string(static_cast<int>(timer)));
        EXPECT_FLOAT_EQ(UI_MainManager::Instance->timer, timer);
        playerHealth().ChangeHP(-1e9f);  // nothing hurts a winner
        EXPECT_TRUE(player()->IsAlive());
        scene->StepSeconds(2.5f);
        EXPECT_EQ(window.moneyText->text, std::to_string(LevelManager::Instance->playerData->RunCoins()));
        EXPECT_EQ(RunStats::figures().stagesWon, 1);
        EXPECT_EQ(RunStats::figures().victoryWindowsShown, 1);
        EXPECT_EQ(RunStats::figures().finalWindowsShown, 0);

        // The end-of-run window's menu: the run recorded with its level and best time, MENU and
        // QUIT under PLAY AGAIN, keys and the pad over the three.
        const RunEndMenu* menu = window.object().GetComponent<RunEndMenu>();
        ASSERT_NE(menu, nullptr);
        const int level = UI_MainManager::Instance->currentLevel + 1;
        ASSERT_NE(menu->recordLine(), nullptr);
        EXPECT_EQ(menu->recordLine()->text,
                  "level " + std::to_string(level) + "    best " + BestRun::FormatTime(timer));
        EXPECT_EQ(BestRun::Load(eng::PreferenceStore::Shared()).bestLevel, level);
        const MenuNavigator* keys = menu->card->object().GetComponent<MenuNavigator>();
        ASSERT_NE(keys, nullptr);
        ASSERT_EQ(keys->buttons.size(), 3u);
        EXPECT_EQ(keys->buttons[0].get(), window.restartButton.get());
        EXPECT_EQ(keys->buttons[1].get(), menu->menuButton());
        EXPECT_EQ(keys->buttons[2].get(), menu->quitButton());
        EXPECT_TRUE(menu->quitButton()->object().activeInHierarchy());

        // No pause over the window: Escape does nothing and the pause button is gone.
        PauseMenu& pause = *engine().FindFirst<PauseMenu>();
        eng::Input::Current().KeyDown(eng::KeyCode::Escape);
        scene->Step();
        eng::Input::Current().KeyUp(eng::KeyCode::Escape);
        scene->Step();
        EXPECT_FALSE(pause.isOpen());
        EXPECT_EQ(eng::Time::timeScale(), 1);
        EXPECT_FALSE(pause.pauseButton()->object().activeInHierarchy());
    }
}

// The autopilot presses PLAY AGAIN a few seconds after the run's end, a death or a won stage alike,
// and a new run starts.
TEST_F(Stage, TheAutopilotPlaysAgainAfterADeathAndAfterAWin) {
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win);
        Fresh();
        const eng::Handle<StageDirector> before = StageDirector::Instance;
        if (win) {
            SpawnBoss("Boss15", 30).health->ChangeHP(-1e9f);
        } else {
            playerHealth().ChangeHP(-1e9f);
        }
        scene->Step();
        const eng::Handle<FinalWindow> shown = win ? eng::Handle<FinalWindow>(before->victoryWindow.get())
                                                   : UI_MainManager::Instance->finaWindow;
        bool opened = false;
        // Handles to the old run read as empty once its scene is gone.
        for (int i = 0; i < 60 * 12 && before; ++i) {
            opened = opened || shown->object().activeInHierarchy();
            arena::PlayArena(engine());
            scene->Step();
        }
        EXPECT_TRUE(opened);
        ASSERT_FALSE(before) << "no new run";
        scene->Step();
        ASSERT_NE(StageDirector::Instance.get(), nullptr);
        EXPECT_FALSE(StageDirector::Instance->won());
        ASSERT_NE(player(), nullptr);
        EXPECT_TRUE(player()->IsAlive());
    }
}

// The player's bar rides over the player's head on the screen; the boss's bar shows only while a
// boss lives and rides over it.
TEST_F(Stage, HealthBarsRideOverThePlayerAndTheBoss) {
    eng::SceneObject* playerBar = engine().FindByPath("HUD/PlayerBar");
    eng::SceneObject* bossBar = engine().FindByPath("HUD/BossBar/Bar");
    ASSERT_NE(playerBar, nullptr);
    ASSERT_NE(bossBar, nullptr);
    scene->Step();
    const eng::Vec3 over = eng::Camera::main()->WorldToScreenPoint(playerAt() + eng::Vec3{0, 2.3f, 0});
    EXPECT_NEAR(playerBar->transform().position().x, over.x, 1.0f);
    EXPECT_NEAR(playerBar->transform().position().y, over.y + 6, 3.0f);
    EXPECT_FALSE(bossBar->activeSelf());

    BossController& boss = SpawnBoss("Boss10", 6);
    scene->Step(2);
    EXPECT_TRUE(bossBar->activeSelf());
    const eng::Camera& cam = *eng::Camera::main();
    const eng::Vec3 feet = cam.WorldToScreenPoint(boss.transform().position());
    const float height = 2.4f * boss.transform().localScale().y;
    const eng::Vec3 head = cam.WorldToScreenPoint(boss.transform().position() + eng::Vec3{0, height, 0});
    EXPECT_NEAR(bossBar->transform().position().x, head.x, 2.0f);
    EXPECT_NEAR(bossBar->transform().position().y, head.y + 10, 3.0f);
    EXPECT_GT(head.y, feet.y + 50);
    boss.transform().setPosition(playerAt() + eng::Vec3{0, 0, 40});  // its head far off the top
    scene->Step();
    EXPECT_NEAR(bossBar->transform().position().y, eng::Screen::height() - 60.0f, 0.5f);
    boss.health->ChangeHP(-boss.health->MaxHP / 2);
    scene->Step();
    EXPECT_FLOAT_EQ(bossBar->GetComponentInChildren<UI_CharHealth>()->Img->fillAmount(), 0.5f);
    boss.health->ChangeHP(-1e9f);
    scene->Step(2);
    EXPECT_FALSE(bossBar->activeSelf());
}

// Hits on enemies show their amounts from a fixed pool: a flood of hits reuses the oldest labels and
// never adds one; the setting turns them off; they fade back into the pool.
TEST_F(Stage, DamageNumbersComeFromAPoolThatNeverGrows) {
    UI_DamageNumbers& numbers = *engine().FindByPath("HUD/DamageNumbers")->GetComponent<UI_DamageNumbers>();
    ASSERT_EQ(numbers.pooled(), numbers.poolSize);
    const size_t children = numbers.transform().childCount();
    BossController& boss = SpawnBoss("Boss10", 40);
    numbers.team = boss.health->team = 7;  // no stray round of the player's counts
    scene->Step();
    boss.health->ChangeHP(-37.4f);
    EXPECT_EQ(numbers.showing(), 1);
    for (int i = 0; i < 3 * numbers.poolSize; ++i) boss.health->ChangeHP(-1);
    EXPECT_EQ(numbers.showing(), numbers.poolSize);
    EXPECT_EQ(numbers.pooled(), numbers.poolSize);
    EXPECT_EQ(numbers.transform().childCount(), children);
    playerHealth().ChangeHP(-1);  // the player's own hits are not numbered
    scene->StepSeconds(numbers.lifetime + 0.1f);
    EXPECT_EQ(numbers.showing(), 0);
    UI_DamageNumbers::Enabled = false;
    boss.health->ChangeHP(-5);
    UI_DamageNumbers::Enabled = true;
    EXPECT_EQ(numbers.showing(), 0);
    boss.health->ChangeHP(-5);
    EXPECT_EQ(numbers.showing(), 1);
}

// A hit on the player flashes the screen, shakes the camera and rumbles once; all settle, and low
// health darkens the screen's edges.
TEST_F(Stage, APlayerHitFlashesShakesAndRumbles) {
    PlayerHitFeedback& feel = *engine().FindByPath("HUD/HitFlash")->GetComponent<PlayerHitFeedback>();
    const eng::Transform& cam = *feel.shakeTarget;
    scene->Step();
    const eng::Vec3 rest = cam.localPosition();
    struct Rumble final : eng::VibratorBridge {
        std::vector<int64_t>* asked;
        explicit Rumble(std::vector<int64_t>* a) : asked(a) {}
        void Vibrate(int64_t ms) override { asked->push_back(ms); }
        void Vibrate(std::span<const int64_t>, int) override { asked->push_back(-1); }
        void Vibrate() override { asked->push_back(-1); }
        void Cancel() override {}
    };
    std::vector<int64_t> asked;
    eng::Vibrator::SetBridge(std::make_unique<Rumble>(&asked));
    playerHealth().ChangeHP(-5);
    playerHealth().ChangeHP(-5);  // in the same frame: one hit felt
    scene->Step();
    EXPECT_EQ(feel.hitsFelt(), 1);
    EXPECT_GT(feel.flash->color.a, 0.1f);
    EXPECT_GT((cam.localPosition() - rest).magnitude(), 1e-3f);
    EXPECT_EQ(asked, std::vector<int64_t>{feel.rumbleMs});
    EXPECT_EQ(feel.vignette->color.a, 0);
    scene->StepSeconds(0.5f);
    EXPECT_EQ(feel.flash->color.a, 0);
    EXPECT_EQ(cam.localPosition(), rest);
    playerHealth().currentHP = playerHealth().MaxHP * 0.1f;
    scene->Step();
    EXPECT_GT(feel.vignette->color.a, 0.4f);
    const size_t rumbles = asked.size();
    eng::Vibrator::SetBridge(nullptr);
    scene->StepSeconds(1);
    playerHealth().ChangeHP(-1);  // the desktop without a gamepad has no vibrator: nothing is asked
    scene->Step();
    EXPECT_EQ(feel.hitsFelt(), 3);
    EXPECT_EQ(asked.size(), rumbles);
    EXPECT_TRUE(std::none_of(scene->log().lines().begin(), scene->log().lines().end(),
                             [](const std::string& l) { return l.starts_with("Vibrator"); }));
}

// The music's driving layer is silent over an empty field and swells, eased, while a boss lives.
TEST_F(Stage, TheMusicRisesWithTheHorde) {
    HordeMusic& music = *engine().FindByPath("Music")->GetComponent<HordeMusic>();
    scene->Step();
    ASSERT_NE(music.calm->clip, nullptr);
    EXPECT_TRUE(music.calm->loop);
    EXPECT_LT(music.intensity(), 0.05f);
    SpawnBoss("Boss10", 40);
    scene->StepSeconds(1);
    EXPECT_NEAR(music.intensity(), music.easing, 0.05f);
    scene->StepSeconds(2);
    EXPECT_FLOAT_EQ(music.intensity(), 1);
    EXPECT_FLOAT_EQ(music.drive->volume(), music.driveVolume);
}

// Both layers are music: the music volume scales them, a change is heard at once, and the effects
// volume leaves them alone.
TEST(HordeMusicVolume, TheLayersFollowTheMusicVolumeNotTheEffects) {
    eng::test::TestScene sound;
    eng::SilentAudioBackend& silent = *sound.engine().AddSystem<eng::AudioSystem>().silent();
    eng::AudioSource::SetGroupVolume(eng::SoundGroup::Music, 0.5f);
    eng::AudioSource::SetGroupVolume(eng::SoundGroup::Effects, 0.1f);
    auto& music = sound.Spawn<HordeMusic>("Music");
    music.calm = &music.object().AddComponent<eng::AudioSource>();
    music.drive = &sound.Create("Drive", &music.object()).AddComponent<eng::AudioSource>();
    sound.Step(2);
    ASSERT_EQ(silent.played().size(), 2u);
    const eng::VoiceId calm = silent.played()[0].voice;
    EXPECT_EQ(music.calm->group, eng::SoundGroup::Music);
    EXPECT_EQ(music.drive->group, eng::SoundGroup::Music);
    EXPECT_FLOAT_EQ(silent.played()[0].volume, music.calmVolume * 0.5f);
    EXPECT_FLOAT_EQ(silent.volumeOf(calm), music.calmVolume * 0.5f);

    eng::AudioSource::SetGroupVolume(eng::SoundGroup::Music, 0.2f);
    sound.Step();
    EXPECT_FLOAT_EQ(silent.volumeOf(calm), music.calmVolume * 0.2f);
    eng::AudioSource::SetGroupVolume(eng::SoundGroup::Music, 0);
    sound.Step();
    EXPECT_FLOAT_EQ(silent.volumeOf(calm), 0);
    EXPECT_EQ(silent.playingCount(), 2u);  // muted, still playing: a raise brings it back
    eng::AudioSource::SetGroupVolume(eng::SoundGroup::Music, 1);
    eng::AudioSource::SetGroupVolume(eng::SoundGroup::Effects, 1);
}

}  // namespace
