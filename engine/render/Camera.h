// A camera: a perspective or orthographic view along its transform's forward axis (+z), with +x to
// the right and +y up on screen, into a viewport rectangle of the screen or into a render texture.
//
// Coordinates:
//   viewport points  (0, 0) bottom-left to (1, 1) top-right of this camera's viewport rectangle;
//   screen points    pixels of the screen (Screen.h) or of the target texture, origin bottom-left;
//   the z of a screen or viewport point is the distance along the camera's forward axis.
// Rays start on the near plane and point away from the camera. The field of view is vertical, in
// degrees; the orthographic size is half the view's height in world units. The main camera is the
// first enabled camera with isMainCamera set. No drawing happens here.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Mat4.h"
#include "engine/core/Ray.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

// A rectangle in normalised screen coordinates (0..1), x and y at its bottom-left corner.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const ViewportRect&) const = default;
};

enum class CameraProjection { Perspective, Orthographic };
enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera final : public Component {
public:
    static void Describe(TypeInfo<Camera>& t);
    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ViewportRect viewport;
    bool isMainCamera = false;
    int depth = 0;  // cameras draw in increasing depth order
    CameraClear clear = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    LayerMask cullingMask = LayerMask::All();
    std::shared_ptr<Texture> targetTexture;  // a render texture, or null for the screen

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    static Camera* main();
    // Enabled cameras of the current engine, by increasing depth (then enable order).
    static void GetAllCameras(std::vector<Camera*>& out);

    bool orthographic() const { return projection == CameraProjection::Orthographic; }
    // Size in pixels of what it draws to: the viewport part of the screen or the target texture.
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    Ray ViewportPointToRay(const Vec3& viewportPoint) const;
    Ray ViewportPointToRay(Vec2 p) const { return ViewportPointToRay(Vec3{p.x, p.y, 0}); }
    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    Ray ScreenPointToRay(Vec2 p) const { return ScreenPointToRay(Vec3{p.x, p.y, 0}); }

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    Vec3 ScreenToViewportPoint(const Vec3& screenPoint) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewportPoint) const;

    // World to camera space (the camera's inverse pose without scale; camera space looks along +z).
    Mat4 worldToCameraMatrix() const;
    // Camera space to clip space: x right and y up in [-1, 1], z from -1 at the near plane to +1 at
    // the far plane, w = camera-space z for perspective.
    Mat4 projectionMatrix() const;

protected:
    void OnEnable() override { EnabledList<Camera>::Add(this, listed_); }
    void OnDisable() override { EnabledList<Camera>::Remove(listed_); }

private:
    // The screen-pixel origin and size of the viewport.
    void ViewportPixels(float& x, float& y, float& w, float& h) const;
    // Camera-space point for a viewport point at camera-space depth z.
    Vec3 ViewportToCameraSpace(float vx, float vy, float z) const;

    EnabledList<Camera>::Slot listed_;
};

}  // namespace eng
