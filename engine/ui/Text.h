// A UI text label: a string drawn in the rectangle with a size, a colour and an alignment.
//
// Only the data lives here; the desktop renderer rasterises the font (an empty font name means
// the default font). Labels do not block pointers unless raycastTarget is turned on, so a label
// over a button never swallows its presses.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
public:
    static void Describe(TypeInfo<Text>& t);
    Text() { raycastTarget = false; }
    Text(const Text&) = default;

    std::string text;
    int fontSize = 14;  // pixels at canvas scale 1
    TextAlignment alignment = TextAlignment::UpperLeft;
    std::string font;
};

}  // namespace eng
