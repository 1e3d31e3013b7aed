/*
 * Converts between anchored positions and the transform's local position, and carries size changes
 * down the hierarchy. Sync reads direct moves of the transform back into the anchored position;
 * Layout writes the other way and then recurses into the children. Setters sync first, change
 * their field, then lay out. Both directions share written_, the last known local xy, which tells
 * a direct move from the component's own write.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/SceneObject.h"

namespace eng {

// The call to anchoredPosition() syncs the original before its written_ and synced_ are read; this
// relies on anchored_ being declared ahead of them. The parent cache is left empty and filled on
// first use.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchored_(other.anchoredPosition()),
      written_(other.written_),
      synced_(other.synced_),
      fresh_(false) {}

UiRect RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return {};
    // The cached rectangle counts only while the parent is the one it was found on and the handle
    // still resolves.
    RectTransform* prt = parentRectOf_ == p ? parentRect_.get() : nullptr;
    if (!prt) {
        prt = p->object().GetComponent<RectTransform>();
        parentRect_ = prt;
        parentRectOf_ = p;
    }
    // rect() asks for its own parent's rectangle in turn, so the size is worked out up the chain
    // on each call.
    return prt ? prt->rect() : UiRect{};
}

Vec2 RectTransform::ReferencePoint(const UiRect& parent) const {
    // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give 0.5,
    // which in a parent spanning -400 to 400 is 0.
    Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
           anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

UiRect RectTransform::rect() const {
    UiRect p = parentRect();
    // With anchors 0 and 1, a parent 800 wide and a sizeDelta of -20 give a width of 780; equal
    // anchors leave sizeDelta as the whole size.
    float w = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::Sync() const {
    const Vec3& lp = transform().localPosition();
    Vec2 local{lp.x, lp.y};
    if (fresh_) {
        // A new rectangle starts at its anchors, wherever its object stood before it had one.
        fresh_ = false;
        anchored_ = {};
        written_ = local;
        synced_ = true;
        return;
    }
    // The comparison is exact, since written_ holds the very numbers last read or written.
    if (synced_ && local == written_) return;
    // With the reference point at 100, a transform moved directly to 130 gets an anchored position
    // of 30. The parent's rectangle must still be the one the move was made against.
    anchored_ = local - ReferencePoint(parentRect());
    written_ = local;
    synced_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    Sync();
    anchored_ = p;
    Layout();
}

Vec3 RectTransform::anchoredPosition3D() const {
    Vec2 a = anchoredPosition();
    return {a.x, a.y, transform().localPosition().z};
}

void RectTransform::setAnchoredPosition3D(const Vec3& p) {
    Sync();
    anchored_ = {p.x, p.y};
    Vec3 lp = transform().localPosition();
    transform().setLocalPosition({lp.x, lp.y, p.z});
    written_ = {lp.x, lp.y};  // the z change alone is not a move of the rectangle
    Layout();
}

void RectTransform::SyncChildren() const {
    for (Transform* child : transform().children())
        if (auto* c = child->object().GetComponent<RectTransform>()) c->Sync();
}

void RectTransform::LayoutChildren() {
    for (Transform* child : transform().children())
        if (auto* c = child->object().GetComponent<RectTransform>()) c->Layout();
}

void RectTransform::Layout() {
    Sync();
    // Children keep their anchored positions against this rectangle as it is now.
    SyncChildren();
    Vec2 pos = ReferencePoint(parentRect()) + anchored_;
    Vec3 lp = transform().localPosition();
    // Writing only on a real difference avoids needless transform changes; z is passed through
    // untouched.
    if (lp.x != pos.x || lp.y != pos.y) transform().setLocalPosition({pos.x, pos.y, lp.z});
    // Recording the position keeps the next Sync from taking this write for a direct move.
    written_ = pos;
    LayoutChildren();
}

void RectTransform::Changed() {
    Layout();
}

// As in the setters below, both syncs come before the assignment: afterwards a pending direct move
// would be measured from the new reference point or size and give a wrong offset.
void RectTransform::setAnchorMin(Vec2 v) {
    Sync();
    SyncChildren();
    anchorMin_ = v;
    Changed();
}

void RectTransform::setAnchorMax(Vec2 v) {
    Sync();
    SyncChildren();
    anchorMax_ = v;
    Changed();
}

// Setting both anchors together costs one layout pass and never lays out with one old and one new
// anchor.
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    Sync();
    SyncChildren();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::setPivot(Vec2 v) {
    Sync();
    SyncChildren();
    // The anchored position is kept, so with equal anchors the pivot point stays put and the
    // rectangle shifts around it: at width 100, going from 0.5 to 0 moves the left edge from -50
    // to 0.
    pivot_ = v;
    Changed();
}

void RectTransform::setSizeDelta(Vec2 v) {
    Sync();
    SyncChildren();
    sizeDelta_ = v;
    Changed();
}

void RectTransform::OnParentChanged() {
    // The transform kept its pose; read the anchored position against the new parent, so the
    // object stays where it is, and re-lay the children for the new size.
    synced_ = false;
    Layout();
}

Quat RectTransform::localRotation() const {
    return transform().localRotation();
}

void RectTransform::setLocalRotation(const Quat& r) {
    transform().setLocalRotation(r);
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    UiRect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const {
    const Transform& t = transform();
    Vec3 origin = t.position();
    Vec3 normal = t.rotation() * Vec3::forward();
    // Line p(s) = (sx, sy, s): solve dot(p - origin, normal) = 0 for s.
    if (std::fabs(normal.z) < 1e-6f) return false;
    // An unrotated rectangle gives s = origin.z. If normal.x equals normal.z, a point 10 pixels
    // right of the origin gives origin.z - 10.
    float s =
        origin.z - ((screenPoint.x - origin.x) * normal.x + (screenPoint.y - origin.y) * normal.y) / normal.z;
    Vec3 p = t.InverseTransformPoint({screenPoint.x, screenPoint.y, s});
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    // local is set only when the conversion succeeds, so the order of the two tests matters.
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

}  // namespace eng
