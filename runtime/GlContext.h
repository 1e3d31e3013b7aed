// An OpenGL 3.3 core context: either an SDL window or an off-screen EGL context with no display.
//
// Every frame is drawn into the context's own framebuffer (FrameTarget) and then shown: blitted to
// the window, or kept for a screenshot. Off-screen contexts need no X server (EGL surfaceless on
// Mesa). This type owns the window and the context and nothing of what is drawn.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace rt {

struct ContextOptions {
    std::string title = "Arena";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
};

class GlContext {
public:
    // A visible window. Returns null and fills `error` when no display or no GL 3.3 is available.
    static std::unique_ptr<GlContext> CreateWindowed(const ContextOptions& options, std::string& error);
    // No window at all: rendering goes to an off-screen framebuffer of the given size.
    static std::unique_ptr<GlContext> CreateOffscreen(int width, int height, std::string& error);

    virtual ~GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Size of the drawable in pixels (changes when a window is resized).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Shows the frame just drawn into the default framebuffer 0 (windowed) or does nothing.
    virtual void Present() = 0;
    virtual bool offscreen() const = 0;
    virtual SDL_Window* window() const { return nullptr; }
    // Sets the swap interval; ignored off-screen.
    virtual void SetVsync(bool /*on*/) {}
    // Resizes an off-screen surface; windows follow their own size.
    virtual void Resize(int /*width*/, int /*height*/) {}
    // The framebuffer that is the screen: 0 for a window, an FBO off-screen.
    virtual unsigned screenFramebuffer() const { return 0; }

protected:
    GlContext() = default;
};

}  // namespace rt
