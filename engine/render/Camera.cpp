/*
 * Converts points between world, camera, viewport and screen space, builds the camera's matrices,
 * and finds the enabled cameras. Screen points go through ViewportPixels to viewport points, then
 * through ViewportToCameraSpace and the transform's pose to the world; the WorldTo methods run the
 * same path backwards. Sizes and aspect are worked out again on each call, so a resized screen or
 * swapped target texture takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/scene/Transform.h"

namespace eng {

// Covers a camera destroyed while still enabled; after OnDisable the slot is already empty and
// this does nothing.
Camera::~Camera() {
    EnabledList<Camera>::Remove(listed_);
}

Camera* Camera::main() {
    Camera* found = nullptr;
    EnabledList<Camera>::Walk([&](Camera& c) {
        // Walk cannot stop early, so the test on found keeps the first match from being
        // overwritten by later ones.
        if (!found && c.isMainCamera) found = &c;
    });
    return found;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    EnabledList<Camera>::Snapshot(out);
    // A stable sort leaves cameras of equal depth in the order of the enabled list.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Camera::ViewportPixels(float& x, float& y, float& w, float& h) const {
    float sw =
        targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
    float sh =
        targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
    x = viewport.x * sw;
    y = viewport.y * sh;
    // At least one pixel each way, so that aspect() and ScreenToViewportPoint never divide by zero
    // for an empty viewport.
    w = std::max(viewport.width * sw, 1.0f);
    h = std::max(viewport.height * sh, 1.0f);
}

float Camera::pixelWidth() const {
    float x, y, w, h;
    ViewportPixels(x, y, w, h);
    return w;
}

float Camera::pixelHeight() const {
    float x, y, w, h;
    ViewportPixels(x, y, w, h);
    return h;
}

float Camera::aspect() const {
    float x, y, w, h;
    ViewportPixels(x, y, w, h);
    return w / h;
}

Vec3 Camera::ViewportToCameraSpace(float vx, float vy, float z) const {
    float nx = vx * 2.0f - 1.0f, ny = vy * 2.0f - 1.0f;
    if (orthographic()) return {nx * orthographicSize * aspect(), ny * orthographicSize, z};
    // Half the view height at distance 1. With a 90 degree field of view t is 1, so at z = 10 and
    // aspect 2 the viewport's right edge lies at x = 20.
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    return {nx * t * aspect() * z, ny * t * z, z};
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Mat4::TRS(t.position(), t.rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
    Mat4 p;
    float n = nearClipPlane, f = farClipPlane;
    if (orthographic()) {
        float h = orthographicSize, w = orthographicSize * aspect();
        p.at(0, 0) = 1.0f / w;
        p.at(1, 1) = 1.0f / h;
        p.at(2, 2) = 2.0f / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        return p;
    }
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    p.at(0, 0) = 1.0f / (t * aspect());
    p.at(1, 1) = 1.0f / t;
    p.at(2, 2) = (f + n) / (f - n);
    // Together with the term above this gives depth -1 to 1 after the divide by w. For n = 1 and f
    // = 3 the terms are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
    p.at(2, 3) = -2.0f * f * n / (f - n);
    p.at(3, 2) = 1.0f;
    p.at(3, 3) = 0.0f;
    return p;
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    const Transform& t = transform();
    Quat r = t.rotation();
    Vec3 nearPoint = ViewportToCameraSpace(vp.x, vp.y, nearClipPlane);
    Vec3 origin = t.position() + r * nearPoint;
    // Orthographic rays are all parallel; perspective rays run from the camera's position through
    // the near-plane point.
    Vec3 dir = orthographic() ? r * Vec3::forward() : r * nearPoint;
    return Ray(origin, dir);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    float x, y, w, h;
    ViewportPixels(x, y, w, h);
    return {(s.x - x) / w, (s.y - y) / h, s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    float x, y, w, h;
    ViewportPixels(x, y, w, h);
    return {x + v.x * w, y + v.y * h, v.z};
}

Ray Camera::ScreenPointToRay(const Vec3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    Vec3 c = t.rotation().inverse() * (world - t.position());
    if (orthographic()) {
        return {c.x / (orthographicSize * aspect()) * 0.5f + 0.5f, c.y / orthographicSize * 0.5f + 0.5f, c.z};
    }
    float tn = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // A point in the camera's plane (z == 0) has no projection; it is sent far off the viewport.
    float z = std::fabs(c.z) < 1e-12f ? 1e-12f : c.z;
    // The true c.z is returned, so a caller can tell a point behind the camera by its negative z;
    // its x and y come out mirrored.
    return {c.x / (z * tn * aspect()) * 0.5f + 0.5f, c.y / (z * tn) * 0.5f + 0.5f, c.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCameraSpace(vp.x, vp.y, vp.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

}  // namespace eng
