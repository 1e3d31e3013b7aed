/*
 * Shows the current GameSettings as a column of buttons and edits them in place. A click or
 * Left/Right reaches Step with a row and a direction; Step changes one value, saves and applies
 * the settings, and Refresh rewrites the captions through RowText. The row number is the common
 * key, so names, buttons, navigator entries and both switches must agree on it. Open and Close
 * toggle the layer and pass the listening between this panel and the navigator underneath.
 */
#include "game/menu/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/menu/MenuLayout.h"

namespace {

// Indexed by the row constants; each name is also the name of the button's object.
constexpr const char* kRowNames[SettingsPanel::RowCount] = {
    "Master volume", "Effects volume", "Music volume", "Fullscreen",     "Window size",
    "Render scale",  "Shadows",        "Quality",      "Damage numbers", "BACK"};

struct WindowSize {
    int width, height;
};
constexpr WindowSize kWindowSizes[] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}};
constexpr float kRenderScales[] = {0.5f, 0.75f, 1.0f};

// Volumes step by tenths, wrapping from full to silent and back.
float StepVolume(float v, int direction) {
    // Rounding to whole tenths first keeps float error from building up and brings odd values onto
    // the grid: 0.34 stepped up gives 0.4. There are 11 positions, as 0 and 10 both count, so 10 +
    // 1 wraps to 0 and 0 - 1 to 10.
    const int tenths = static_cast<int>(std::lround(v * 10));
    return static_cast<float>(((tenths + direction) % 11 + 11) % 11) / 10.0f;
}

// The index of the nearest entry of a list, then stepped with wrapping.
template <class T, size_t N, class Distance>
size_t StepList(const T (&list)[N], Distance distance, int direction) {
    // The current value need not be in the list. A window of 1300 x 700 is 40 away from 1280 x 720
    // and 500 from 960 x 540, so a step up leads to 1600 x 900. On a tie the earlier entry wins.
    size_t nearest = 0;
    for (size_t i = 1; i < N; ++i)
        if (distance(list[i]) < distance(list[nearest])) nearest = i;
    // N is added to the direction while it is still signed, so the cast never sees a negative
    // number: index 0 of 4 with -1 gives (0 + 4 + 3) % 4 = 3.
    return (nearest + N + static_cast<size_t>(direction + static_cast<int>(N))) % N;
}

std::string Percent(float v) {
    // Rounded, because a plain cast would show a product just below 70 as 69.
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

const char* OnOff(bool on) {
    return on ? "On" : "Off";
}

}  // namespace

void SettingsPanel::Describe(eng::TypeInfo<SettingsPanel>& t) {
    t.Field("underneath", &SettingsPanel::underneath);
    t.Method("Open", &SettingsPanel::Open);
    t.Method("Close", &SettingsPanel::Close);
}

void SettingsPanel::OnCreate() {
    using namespace menu_layout;
    eng::SceneObject& layer = Layer(transform(), "SettingsLayer");
    layer_ = &layer;
    const float rowHeight = 46;
    // Ten rows give 120 + 10 * 46 = 580. They run from y = 190 down to -224, which leaves room for
    // the hint at -268.
    const float height = 120 + rowHeight * static_cast<float>(RowCount);
    eng::SceneObject& card = Card(layer.transform(), {620, height});
    Label(card.transform(), "Title", "SETTINGS", {0, height / 2 - 40}, {560, 60}, 44, {1.0f, 0.8f, 0.4f, 1});
    auto& nav = card.AddComponent<MenuNavigator>();
    navigator_ = &nav;
    for (int row = 0; row < RowCount; ++row) {
        const bool back = row == Back;
        eng::Button& b =
            Button(card.transform(), kRowNames[row], "", {0, height / 2 - 100 - rowHeight * row},
                   {560, rowHeight - 6}, back ? kButtonColor : kRowColor, back ? kDarkText : kLightText, 26);
        // Both lists are filled in row order, so the index the navigator passes to onAdjust is the
        // row.
        rows_.emplace_back(&b);
        nav.buttons.emplace_back(&b);
        if (back)
            b.onClick.Add([this] { Close(); });
        else
            b.onClick.Add([this, row] { Step(row, 1); });
    }
    Label(card.transform(), "Hint", "click, Enter or Left / Right to change", {0, -height / 2 + 22},
          {560, 30}, 20, {0.7f, 0.72f, 0.8f, 1});
    // Having onAdjust set also stops Left and Right from moving the focus. On BACK they do
    // nothing; only a press closes.
    nav.onAdjust = [this](int row, int direction) {
        if (row != Back) Step(row, direction);
    };
    // The buttons were made with empty captions; this fills them.
    Refresh();
}

void SettingsPanel::Open() {
    // The settings may have changed since the captions were last written.
    Refresh();
    if (eng::SceneObject* layer = layer_.get()) layer->SetActive(true);
    // Needs the active layer, as the navigator ignores a focus on a hidden button.
    if (MenuNavigator* nav = navigator_.get()) nav->Focus(0);
    // Otherwise one key press would move the focus in both windows.
    if (MenuNavigator* below = underneath.get()) below->SetListening(false);
}

void SettingsPanel::Close() {
    // A repeated call must not stamp a new frame or run onClosed a second time.
    if (!isOpen()) return;
    if (eng::SceneObject* layer = layer_.get()) layer->SetActive(false);
    closedFrame_ = eng::Time::frameCount();
    if (MenuNavigator* below = underneath.get()) below->SetListening(true);
    // Comes last, so that the callback finds the panel closed and may open another window.
    if (onClosed) onClosed();
}

bool SettingsPanel::isOpen() const {
    const eng::SceneObject* layer = layer_.get();
    // A panel under an inactive parent counts as closed too, even if its own layer is switched on.
    return layer != nullptr && layer->activeInHierarchy();
}

bool SettingsPanel::closedThisFrame() const {
    return closedFrame_ == eng::Time::frameCount();
}

eng::Button* SettingsPanel::RowButton(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].get() : nullptr;
}

void SettingsPanel::OnUpdate() {
    if (!isOpen()) return;
    const eng::Input& input = eng::Input::Current();
    // Taken here, not by the pause menu: Escape closes the window on top only.
    if (input.GetKeyDown(eng::KeyCode::Escape) || input.GetKeyDown(eng::KeyCode::GamepadB)) Close();
}

void SettingsPanel::Step(int row, int direction) {
    // A reference to the shared settings, so the changes below take effect in place. The on/off
    // rows flip in either direction.
    GameSettings& s = GameSettings::Current();
    switch (row) {
        case MasterVolume:
            s.masterVolume = StepVolume(s.masterVolume, direction);
            break;
        case EffectsVolume:
            s.effectsVolume = StepVolume(s.effectsVolume, direction);
            break;
        case MusicVolume:
            s.musicVolume = StepVolume(s.musicVolume, direction);
            break;
        case Fullscreen:
            s.fullscreen = !s.fullscreen;
            break;
        case WindowSize: {
            // The lambda has to say struct WindowSize, because inside this class the plain name
            // means the row constant.
            const size_t i = StepList(
                kWindowSizes,
                [&s](const struct WindowSize& w) {
                    return std::abs(w.width - s.windowWidth) + std::abs(w.height - s.windowHeight);
                },
                direction);
            s.windowWidth = kWindowSizes[i].width;
            s.windowHeight = kWindowSizes[i].height;
            break;
        }
        case RenderScale:
            s.renderScale = kRenderScales[StepList(
                kRenderScales, [&s](float v) { return std::abs(v - s.renderScale); }, direction)];
            break;
        case Shadows:
            s.shadows = !s.shadows;
            break;
        case Quality:
            // Adding 3 keeps the sum from going negative: level 0 stepped down becomes 2, and
            // level 2 stepped up becomes 0.
            s.quality = static_cast<QualityLevel>((static_cast<int>(s.quality) + direction + 3) % 3);
            break;
        case DamageNumbers:
            s.damageNumbers = !s.damageNumbers;
            break;
        default:
            // BACK or an unknown row changes nothing, so nothing is saved or applied.
            return;
    }
    // Each step is stored and applied at once, so Close has nothing left to confirm.
    GameSettings::SaveCurrent();
    s.Apply(LevelQualitySettings::Instance());
    Refresh();
}

std::string SettingsPanel::RowText(int row) const {
    const GameSettings& s = GameSettings::Current();
    std::string value;
    switch (row) {
        case MasterVolume:
            value = Percent(s.masterVolume);
            break;
        case EffectsVolume:
            value = Percent(s.effectsVolume);
            break;
        case MusicVolume:
            value = Percent(s.musicVolume);
            break;
        case Fullscreen:
            value = OnOff(s.fullscreen);
            break;
        case WindowSize:
            // This is the current size, which may be one that the list of steps does not contain.
            value = std::to_string(s.windowWidth) + " x " + std::to_string(s.windowHeight);
            break;
        case RenderScale:
            value = Percent(s.renderScale);
            break;
        case Shadows:
            value = OnOff(s.shadows);
            break;
        case Quality:
            value = GameSettings::QualityName(s.quality);
            break;
        case DamageNumbers:
            value = OnOff(s.damageNumbers);
            break;
        default:
            // BACK has no value to show. Returning here for an unknown row also keeps the name
            // lookup below within the array.
            return row == Back ? kRowNames[Back] : "";
    }
    return std::string(kRowNames[row]) + ":  " + value;
}

void SettingsPanel::Refresh() {
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        // A button that is gone or has no caption is skipped, and the other rows are still
        // updated.
        if (eng::Button* b = rows_[static_cast<size_t>(row)].get())
            if (eng::Text* caption = menu_layout::Caption(*b)) caption->text = RowText(row);
    }
}
