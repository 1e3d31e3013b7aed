/*
 * Converts the settings to and from JSON and pushes them into the systems that use them. Parse
 * begins with a default GameSettings and lets one Read helper per member overwrite it only when
 * the stored value passes its check. One process-wide instance sits behind Current(),
 * ReloadCurrent() and SaveCurrent(). Changing a member of it has no further effect by itself:
 * Apply() carries the values to the running systems and Save() to the store.
 */
#include "game/menu/GameSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PreferenceStore.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/RagdollOnDeath.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/UI_DamageNumbers.h"

namespace {

using Json = nlohmann::json;

// Only logs. The default is still in place because the readers write to their output after the
// checks pass, never before.
void Reject(const char* name, const Json& value, const char* expected) {
    eng::Log::Warning(std::string("Settings: '") + name + "' is " + value.dump() + ", not " + expected +
                      "; the default is used");
}

void ReadFraction(const Json& j, const char* name, float lo, float hi, float& out) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v) && v >= lo && v <= hi) {
            out = static_cast<float>(v);
            return;
        }
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "a number from %g to %g", static_cast<double>(lo),
                  static_cast<double>(hi));
    Reject(name, *it, expected);
}

// Reads 64 bits and checks the range before narrowing; otherwise 4294968576 would wrap to a
// plausible 1280. A number written with a fraction, such as 1280.0, is not an integer to the JSON
// library and is refused.
void ReadInt(const Json& j, const char* name, int lo, int hi, int& out) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        if (v >= lo && v <= hi) {
            out = static_cast<int>(v);
            return;
        }
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "a whole number from %d to %d", lo, hi);
    Reject(name, *it, expected);
}

// Takes only JSON true and false; 0, 1 and "true" are refused.
void ReadBool(const Json& j, const char* name, bool& out) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_boolean()) {
        out = it->get<bool>();
        return;
    }
    Reject(name, *it, "true or false");
}

// Compares with the names QualityName gives, the same ones ToJson writes, so a saved level reads
// back. The match is exact: "high" is refused.
void ReadQuality(const Json& j, const char* name, QualityLevel& out) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_string()) {
        for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
            if (it->get<std::string>() == GameSettings::QualityName(q)) {
                out = q;
                return;
            }
        }
    }
    Reject(name, *it, "\"Low\", \"Medium\" or \"High\"");
}

// Fractions are stored as the short decimals the menus show (0.8, not 0.800000011920929).
double Stored(float v) {
    // Rounds to three decimals in double: 0.7f widens to about 0.69999999, times 1000 rounds to
    // 700, and 700 / 1000 prints as 0.7.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

GameSettings& Storage() {
    // Loaded on the first call only; later changes in the store are not seen until
    // ReloadCurrent().
    static GameSettings settings = GameSettings::Load(eng::PreferenceStore::Shared());
    return settings;
}

}  // namespace

GameSettings& GameSettings::Current() {
    return Storage();
}

void GameSettings::ReloadCurrent() {
    // Assigns into the same object, so references taken from Current() stay valid and see the new
    // values. Unsaved changes are lost.
    Storage() = Load(eng::PreferenceStore::Shared());
}

GameSettings GameSettings::Load(const eng::PreferenceStore& store) {
    return Parse(store.GetString(kStoreKey));
}

GameSettings GameSettings::Parse(std::string_view text) {
    GameSettings s;
    // Nothing stored yet is a normal first start, so it logs nothing.
    if (text.empty()) return s;
    // The false turns exceptions off: malformed text becomes a discarded value, which the object
    // check below catches.
    const Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) {
        eng::Log::Warning("Settings: the stored entry is not a JSON object; every setting takes its default");
        return s;
    }
    ReadFraction(j, "masterVolume", 0, 1, s.masterVolume);
    ReadFraction(j, "effectsVolume", 0, 1, s.effectsVolume);
    ReadFraction(j, "musicVolume", 0, 1, s.musicVolume);
    ReadBool(j, "fullscreen", s.fullscreen);
    // Each side is checked alone: a stored 100 by 1080 keeps the default width of 1280 with the
    // height of 1080.
    ReadInt(j, "windowWidth", kMinWindowSide, kMaxWindowSide, s.windowWidth);
    ReadInt(j, "windowHeight", kMinWindowSide, kMaxWindowSide, s.windowHeight);
    ReadFraction(j, "renderScale", kMinRenderScale, kMaxRenderScale, s.renderScale);
    ReadBool(j, "shadows", s.shadows);
    ReadQuality(j, "quality", s.quality);
    ReadBool(j, "damageNumbers", s.damageNumbers);
    return s;
}

std::string GameSettings::ToJson() const {
    // The ordered variant keeps the members in the order they are added here.
    nlohmann::ordered_json j;
    j["masterVolume"] = Stored(masterVolume);
    j["effectsVolume"] = Stored(effectsVolume);
    j["musicVolume"] = Stored(musicVolume);
    j["fullscreen"] = fullscreen;
    j["windowWidth"] = windowWidth;
    j["windowHeight"] = windowHeight;
    j["renderScale"] = Stored(renderScale);
    j["shadows"] = shadows;
    j["quality"] = QualityName(quality);
    j["damageNumbers"] = damageNumbers;
    return j.dump();
}

bool GameSettings::Save(eng::PreferenceStore& store) const {
    store.SetString(kStoreKey, ToJson());
    return store.Save();
}

bool GameSettings::SaveCurrent() {
    return Current().Save(eng::PreferenceStore::Shared());
}

// The AppSettings values are all written before Changed() is called, so whatever answers it finds
// the complete set and not a mix of old and new.
void GameSettings::Apply(LevelQualitySettings* qualitySettings) const {
    eng::AppSettings& app = eng::AppSettings::Current();
    app.fullscreen = fullscreen;
    app.windowWidth = windowWidth;
    app.windowHeight = windowHeight;
    app.renderScale = renderScale;
    app.shadows = shadows;
    app.masterVolume = masterVolume;
    eng::AppSettings::Changed();
    eng::AudioSource::SetGroupVolume(eng::SoundGroup::Effects, effectsVolume);
    eng::AudioSource::SetGroupVolume(eng::SoundGroup::Music, musicVolume);
    UI_DamageNumbers::Enabled = damageNumbers;
    ApplyBudgets(qualitySettings);
}

// Medium, for example, sets 5 ragdolls, 2.5 s for bodies and 60 s for blood. The component is
// written first because the statics below are copied from it.
void GameSettings::ApplyBudgets(LevelQualitySettings* qualitySettings) const {
    if (qualitySettings == nullptr) return;
    qualitySettings->RagdollsAtOnce = RagdollsFor(quality);
    qualitySettings->DeadBodyLifetime = DeadBodyLifetimeFor(quality);
    qualitySettings->BloodLifetime = BloodLifetimeFor(quality);
    // The budget hands these to the run's statics on its first frame; a change in a running scene
    // takes effect now.
    RagdollOnDeath::TotalPosibleRagdolls = qualitySettings->RagdollsAtOnce;
    EnemyController::BodyLifetime = qualitySettings->DeadBodyLifetime;
}

int GameSettings::RagdollsFor(QualityLevel q) {
    return q == QualityLevel::High ? 10 : q == QualityLevel::Medium ? 5 : 2;
}

float GameSettings::DeadBodyLifetimeFor(QualityLevel q) {
    return q == QualityLevel::High ? 4.0f : q == QualityLevel::Medium ? 2.5f : 1.0f;
}

float GameSettings::BloodLifetimeFor(QualityLevel q) {
    return q == QualityLevel::High ? 120.0f : q == QualityLevel::Medium ? 60.0f : 20.0f;
}

// These names are also the stored form: renaming one makes ReadQuality refuse entries saved under
// the old name. A value other than High or Medium counts as Low, as in the budget functions above.
const char* GameSettings::QualityName(QualityLevel q) {
    return q == QualityLevel::High ? "High" : q == QualityLevel::Medium ? "Medium" : "Low";
}
