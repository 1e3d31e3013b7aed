/*
 * Builds the pieces of a menu in code: a dimming layer, a card, labels and buttons. Rect creates
 * the placed object that Card, Label and Button add their components to, while Layer sets up its
 * own because it stretches over its parent. Each piece is created under the transform passed in,
 * so a menu is built from the outside in, and the caller gets a reference for wiring it up.
 */
#include "game/menu/MenuLayout.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace menu_layout {

namespace {

// Sets no anchors, so the position is relative to whatever anchors a new RectTransform has.
eng::SceneObject& Rect(eng::Transform& parent, const std::string& name, eng::Vec2 position, eng::Vec2 size) {
    eng::SceneObject& o = eng::Engine::Current().CreateObject(name, &parent);
    auto& rect = o.AddComponent<eng::RectTransform>();
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return o;
}

}  // namespace

eng::SceneObject& Layer(eng::Transform& parent, const std::string& name) {
    eng::SceneObject& o = eng::Engine::Current().CreateObject(name, &parent);
    auto& rect = o.AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with no extra size make the layer follow its parent's size.
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    o.AddComponent<eng::Image>().color = {0.02f, 0.02f, 0.05f, 0.6f};
    // Starts hidden; the caller can fill it first and must activate it to show it.
    o.SetActive(false);
    return o;
}

eng::SceneObject& Card(eng::Transform& parent, eng::Vec2 size) {
    eng::SceneObject& o = Rect(parent, "Card", {0, 0}, size);
    o.AddComponent<eng::Image>().color = kCardColor;
    return o;
}

eng::Text& Label(eng::Transform& parent, const std::string& name, const std::string& text, eng::Vec2 position,
                 eng::Vec2 size, int fontSize, eng::Color color) {
    auto& label = Rect(parent, name, position, size).AddComponent<eng::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = eng::TextAlignment::MiddleCenter;
    return label;
}

eng::Button& Button(eng::Transform& parent, const std::string& name, const std::string& caption,
                    eng::Vec2 position, eng::Vec2 size, eng::Color color, eng::Color textColor,
                    int fontSize) {
    eng::SceneObject& o = Rect(parent, name, position, size);
    o.AddComponent<eng::Image>().color = color;
    auto& button = o.AddComponent<eng::Button>();
    // The caption is a child as large as the button, so its centred text sits in the middle.
    Label(o.transform(), "Caption", caption, {0, 0}, size, fontSize, textColor);
    return button;
}

// Finds the text by searching the children, so the caller need not keep the label that Button()
// made. The result is a pointer: check it for buttons built without a caption.
eng::Text* Caption(const eng::Button& button) {
    return button.object().GetComponentInChildren<eng::Text>();
}

}  // namespace menu_layout
