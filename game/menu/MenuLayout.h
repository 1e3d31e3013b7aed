// Builds the pieces of the game's menus in code: a full-screen dimmed layer, a card centred on it, a
// title, a column of buttons with their captions. The menus that grow rows (the pause menu, the
// settings) lay themselves out with these, so a new row is one more call. Positions are canvas
// units with y up from the card's centre.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace eng {
class Button;
class SceneObject;
class Text;
class Transform;
}  // namespace eng

namespace menu_layout {

inline constexpr eng::Color kCardColor{0.1f, 0.11f, 0.18f, 0.96f};
inline constexpr eng::Color kButtonColor{0.95f, 0.6f, 0.2f, 1.0f};
inline constexpr eng::Color kRowColor{0.22f, 0.24f, 0.34f, 1.0f};
inline constexpr eng::Color kDarkText{0.1f, 0.06f, 0.02f, 1.0f};
inline constexpr eng::Color kLightText{0.95f, 0.96f, 1.0f, 1.0f};

// A layer that fills its parent, dims what is below and takes every pointer. Starts inactive.
eng::SceneObject& Layer(eng::Transform& parent, const std::string& name);
// A card of `size` centred in `parent`.
eng::SceneObject& Card(eng::Transform& parent, eng::Vec2 size);
eng::Text& Label(eng::Transform& parent, const std::string& name, const std::string& text, eng::Vec2 position,
                 eng::Vec2 size, int fontSize, eng::Color color);
// A button with a centred caption (its Text is the button object's first child).
eng::Button& Button(eng::Transform& parent, const std::string& name, const std::string& caption,
                    eng::Vec2 position, eng::Vec2 size, eng::Color color, eng::Color textColor,
                    int fontSize = 30);
// The caption of a button made by Button(); null for any other button.
eng::Text* Caption(const eng::Button& button);

}  // namespace menu_layout
