/*
 * Connects a camera to a material through one shared render texture, set up once in OnFirstFrame.
 * PixelSide turns each requested side into a usable pixel count, and the texture made from them
 * goes to the camera as its target and to the material as its picture. Those two steps are
 * independent, so one still happens when the other is left out.
 */
#include "avatar/camera/CameraTextureVisual.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

void CameraTextureVisual::Describe(eng::TypeInfo<CameraTextureVisual>& t) {
    t.Field("Renderer", &CameraTextureVisual::Renderer);
    t.Field("Resolution", &CameraTextureVisual::Resolution);
    t.Field("texture", &CameraTextureVisual::texture);
}

namespace {

// Whole pixels of one side, inside [1, kMaxSide]; false when it had to be brought inside.
bool PixelSide(float value, int& pixels) {
    if (!(value >= 1)) {  // also NaN
        pixels = 1;
        return false;
    }
    // The bound is kMaxSide + 1 because the fraction is dropped below: 8192.7 still gives 8192 and
    // counts as fitting, while 8193 is reduced and returns false. The test must precede the cast,
    // since converting a float beyond the range of int is undefined.
    if (value >= CameraTextureVisual::kMaxSide + 1) {
        pixels = CameraTextureVisual::kMaxSide;
        return false;
    }
    pixels = static_cast<int>(std::trunc(value));
    return true;
}

}  // namespace

void CameraTextureVisual::OnFirstFrame() {
    int width = 1, height = 1;
    const bool widthFits = PixelSide(Resolution.x, width);
    const bool heightFits = PixelSide(Resolution.y, height);
    if (!widthFits || !heightFits)
        eng::Log::Warning("CameraTextureVisual on '" + object().name() + "': resolution " +
                          std::to_string(Resolution.x) + " x " + std::to_string(Resolution.y) +
                          " is outside 1 to " + std::to_string(kMaxSide) + " pixels; using " +
                          std::to_string(width) + " x " + std::to_string(height));
    texture = eng::Texture::CreateRenderTexture(width, height, 16, object().name() + " view");

    if (eng::Camera* camera = GetComponent<eng::Camera>())
        camera->targetTexture = texture;
    else
        eng::Log::Warning("CameraTextureVisual on '" + object().name() + "': no camera on the object");

    if (eng::Renderer* surface = Renderer.get()) {
        // A renderer without a material is passed over with no warning.
        if (std::shared_ptr<eng::Material> material = surface->material()) material->setMainTexture(texture);
    } else {
        eng::Log::Warning("CameraTextureVisual on '" + object().name() +
                          "': no renderer to show the picture");
    }
}
