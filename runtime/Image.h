// RGBA8 images in memory, PNG files, and reading back what the GPU drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom

    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The image as PNG bytes; false with `error` set for an empty or malformed image.
bool EncodePng(const Image& image, std::string& png, std::string& error);
// Writes a PNG by the output-file rules (OutputFile.h); false with `error` set when it cannot.
bool WritePng(const std::string& path, const Image& image, std::string& error);
// Reads a PNG (any channel count, returned as RGBA); false with `error` when it cannot be read.
bool ReadPng(const std::string& path, Image& image, std::string& error);
// Reads the colour attachment of the framebuffer `fbo` (0 = the window's back buffer), flipping rows
// so that the first row is the top of the screen.
Image ReadFramebuffer(unsigned fbo, int width, int height);

}  // namespace rt
