// Draws a polyline through its points, its colour and width running from the start values at the
// first point to the end values at the last.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Renderer.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class LineRenderer final : public Renderer {
public:
    static void Describe(TypeInfo<LineRenderer>& t);
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // otherwise the points are in the object's local space
    bool loop = false;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float startWidth = 0.1f;
    float endWidth = 0.1f;

    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, const Vec3& p) {
        if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
    }
    // Colour at t in [0, 1] along the line.
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }
};

}  // namespace eng
