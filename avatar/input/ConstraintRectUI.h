// Keeps its own UI rectangle on top of another one: every frame, while Source is set, it copies the
// source's anchored position (with z), anchors, size and local rotation to `target`, the rectangle on
// its own object (fetched at creation).
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ConstraintRectUI final : public eng::Component {
public:
    eng::Handle<eng::RectTransform> Source;
    eng::Handle<eng::RectTransform> target;

    static void Describe(eng::TypeInfo<ConstraintRectUI>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};
