// The size of the screen the game draws to, in pixels, with x to the right and y up.
//
// The desktop runtime sets it from the window's drawable size each frame; tests set it themselves.
// Headless runs keep the default phone-like landscape size. It holds no window or GL state.
#pragma once

namespace eng {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Dots per inch as the platform reports it (0 when unknown).
    static float dpi() { return dpi_; }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static void SetDpi(float d) { dpi_ = d; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 0;
};

}  // namespace eng
