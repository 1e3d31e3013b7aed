// The player's settings: sound volumes, the window, the drawing quality and the HUD's damage numbers.
// They live as one JSON object under "Settings" in the preference store, beside the player record,
// and outlive the program.
//
// Current() is the process's settings, loaded from the shared store on first use. Load() reads the
// stored object member by member: a member that is missing takes its default silently; one of the
// wrong kind or out of its range takes its default with one log line naming it; a stored text that
// is not a JSON object logs one line and leaves every default. Unknown members are ignored. Nothing
// is written back until Save(), so a damaged entry stays in the store until the player changes a
// setting. Apply() hands the values to the systems that use them (AppSettings for the window, the
// drawing and the master volume; the sound groups of AudioSource for the effects and music volumes;
// UI_DamageNumbers::Enabled for the HUD's damage numbers; the scene's LevelQualitySettings for the
// corpse and blood budgets). The program applies them at start and the settings panel at every change.
//
// Music sources mark themselves with AudioSource::group = SoundGroup::Music.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class PreferenceStore;
}
class LevelQualitySettings;

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

struct GameSettings {
    static constexpr const char* kStoreKey = "Settings";
    static constexpr int kMinWindowSide = 320;
    static constexpr int kMaxWindowSide = 16384;
    static constexpr float kMinRenderScale = 0.5f;
    static constexpr float kMaxRenderScale = 1.0f;

    float masterVolume = 1.0f;   // 0..1
    float effectsVolume = 1.0f;  // 0..1
    float musicVolume = 0.7f;    // 0..1
    bool fullscreen = false;
    int windowWidth = 1280;    // kMinWindowSide..kMaxWindowSide
    int windowHeight = 720;    // kMinWindowSide..kMaxWindowSide
    float renderScale = 1.0f;  // kMinRenderScale..kMaxRenderScale
    bool shadows = true;
    QualityLevel quality = QualityLevel::High;  // corpse and blood budgets
    bool damageNumbers = true;

    bool operator==(const GameSettings&) const = default;

    // The process's settings (loaded from the shared store the first time).
    static GameSettings& Current();
    // Reloads Current() from the shared store (a new data folder, tests).
    static void ReloadCurrent();

    // Reads the stored settings; see the header comment for what a damaged entry does.
    static GameSettings Load(const eng::PreferenceStore& store);
    static GameSettings Parse(std::string_view text);
    std::string ToJson() const;
    // Writes the settings under kStoreKey and flushes the store; false when the file cannot be written.
    bool Save(eng::PreferenceStore& store) const;
    // Saves Current() to the shared store.
    static bool SaveCurrent();

    // Pushes the window, drawing and volume values to AppSettings, the sound groups' volumes, the
    // damage numbers' switch, and the budgets to `quality` (the scene's LevelQualitySettings;
    // skipped when null).
    void Apply(LevelQualitySettings* qualitySettings) const;
    // Only the budgets (a new run scene: the window and the sound are the program's already).
    void ApplyBudgets(LevelQualitySettings* qualitySettings) const;
    // The corpse and blood budgets of a quality level.
    static int RagdollsFor(QualityLevel q);
    static float DeadBodyLifetimeFor(QualityLevel q);
    static float BloodLifetimeFor(QualityLevel q);
    static const char* QualityName(QualityLevel q);
};
