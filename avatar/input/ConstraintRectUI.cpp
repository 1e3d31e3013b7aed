/*
 * Overwrites five layout values of its own rectangle from Source each frame, so direct changes to
 * them last only until the next update.
 */
#include "avatar/input/ConstraintRectUI.h"

#include "engine/reflect/TypeRegistry.h"

void ConstraintRectUI::Describe(eng::TypeInfo<ConstraintRectUI>& t) {
    t.Field("Source", &ConstraintRectUI::Source);
    t.Field("target", &ConstraintRectUI::target);
}

void ConstraintRectUI::OnCreate() {
    target = GetComponent<eng::RectTransform>();
}

void ConstraintRectUI::OnUpdate() {
    const eng::RectTransform* from = Source.get();
    eng::RectTransform* to = target.get();
    // With either rectangle gone, the target simply keeps the values copied last.
    if (!from || !to) return;
    to->setAnchoredPosition3D(from->anchoredPosition3D());
    to->setAnchorMin(from->anchorMin());
    to->setAnchorMax(from->anchorMax());
    to->setSizeDelta(from->sizeDelta());
    to->setLocalRotation(from->localRotation());
}
