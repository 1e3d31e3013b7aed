/*
 * Moves RGBA8 images between memory, PNG data and GL framebuffers. WritePng encodes through
 * EncodePng and hands the bytes to WriteOutputFile, while ReadPng and ReadFramebuffer fill an
 * Image with tightly packed rows, top row first. The PNG functions report failure by returning
 * false with a message in `error`; ReadFramebuffer reports none and needs a current GL context.
 */
#include "runtime/Image.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "runtime/OutputFile.h"

namespace rt {

bool EncodePng(const Image& image, std::string& png, std::string& error) {
    // A 2 x 3 image must hold exactly 24 bytes. The encoder reads that many without knowing the
    // vector's size, so a mismatch has to stop here.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "empty or malformed image";
        return false;
    }
    png.clear();
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4) == 0) {
        error = "cannot encode the image as PNG";
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
    std::string png;
    if (!EncodePng(image, png, error)) return false;
    if (!WriteOutputFile(path, png, error)) {
        error = "cannot write '" + path + "': " + error;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& image, std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = "cannot read '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    image.width = w;
    image.height = h;
    // The pixels are copied before stb_image's buffer is freed. A failed load has returned above,
    // leaving `image` as it was.
    image.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

Image ReadFramebuffer(unsigned fbo, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's first row is the bottom of the screen.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swapping stops at the middle: with height 5, rows 0 and 4 trade places, then 1 and 3, and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &image.rgba[y * row];
        uint8_t* b = &image.rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return image;
}

}  // namespace rt
