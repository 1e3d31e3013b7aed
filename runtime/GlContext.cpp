/*
 * Creates an OpenGL 3.3 core context, either in an SDL window or through EGL with no window,
 * behind one interface. Each factory acquires its resources step by step, releases what it holds
 * when a step fails, and returns null with a message. Once the context is current, ownership
 * passes to a WindowContext or EglContext, whose destructor does the releasing from then on.
 * CheckVersion runs last on both paths, because it needs a current context. The window draws into
 * framebuffer 0, while the EGL context has no surface and draws into a framebuffer object that
 * Resize builds.
 */
#include "runtime/GlContext.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "runtime/GpuDriverLeaks.h"

namespace rt {
namespace {

// Needs a current context. epoxy reports the version as major * 10 + minor, so 3.3 is 33, and a
// driver returning 21 is reported as "2.1".
bool CheckVersion(std::string& error) {
    KeepGpuDriverLeakRules();
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    return true;
}

// Owns the window, the context and one reference to SDL's video subsystem, and gives them up in
// the reverse order of their creation.
class WindowContext final : public GlContext {
public:
    WindowContext(SDL_Window* w, SDL_GLContext c) : window_(w), context_(c) {}
    ~WindowContext() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    int width() const override {
        int w = 0, h = 0;
        // Asks for the drawable size rather than the window size: on a high-DPI display the window
        // is measured in screen coordinates, which can be fewer than the pixels to draw.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    void Present() override { SDL_GL_SwapWindow(window_); }
    bool offscreen() const override { return false; }
    SDL_Window* window() const override { return window_; }
    void SetVsync(bool on) override {
        // Adaptive vsync first, then plain; some drivers refuse one or the other.
        if (on) {
            // An interval of -1 asks for adaptive vsync, which swaps at once when a frame comes
            // late; a non-zero result means it is not supported.
            if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        } else {
            SDL_GL_SetSwapInterval(0);
        }
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

// Surfaceless EGL: a context with no window, drawing into a framebuffer object of its own.
class EglContext final : public GlContext {
public:
    EglContext(EGLDisplay d, EGLContext c) : display_(d), context_(c) {}
    ~EglContext() override {
        // The GL objects must go while the context is still current; after that it is unbound,
        // destroyed, and the display closed.
        DeleteTarget();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    // There is no surface to swap, so this only pushes the queued commands to the driver.
    void Present() override { glFlush(); }
    bool offscreen() const override { return true; }
    unsigned screenFramebuffer() const override { return fbo_; }
    void Resize(int w, int h) override {
        // The fbo_ test makes the first call build the target whatever the size. Otherwise an
        // unchanged size costs nothing.
        if (w == width_ && h == height_ && fbo_ != 0) return;
        DeleteTarget();
        width_ = w;
        height_ = h;
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth and stencil share one packed renderbuffer, which is why it is attached below at
        // the combined attachment point.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &fbo_);
        // The new framebuffer stays bound on return, so a caller that had another one bound must
        // bind it again after a real resize.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }

private:
    void DeleteTarget() {
        if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
        if (color_ != 0) glDeleteRenderbuffers(1, &color_);
        if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
        // Zeroed names mark the target as absent, so a second call deletes nothing and Resize
        // knows it has to build.
        fbo_ = color_ = depth_ = 0;
    }

    EGLDisplay display_;
    EGLContext context_;
    int width_ = 0;
    int height_ = 0;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

}  // namespace

std::unique_ptr<GlContext> GlContext::CreateWindowed(const ContextOptions& options, std::string& error) {
    // Setting SDL_VIDEODRIVER gets past this first test even without a display variable, but the
    // driver SDL then picks must still pass the check for drivers that show nothing.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr && forced == nullptr) {
        // Probing the video drivers without any display only prints the drivers' complaints.
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // SDL falls back to these without a display; they show nothing to a person.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display (SDL video driver '" + std::string(driver) + "')";
        return nullptr;
    }
    // The attributes have to be set before SDL_CreateWindow, since the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr) {
        // Retry without multisampling, which some drivers refuse.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    }
    if (window == nullptr) {
        // The message is copied before the clean-up, because later SDL calls may replace the text
        // SDL_GetError returns.
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here the destructor cleans up: returning null on a version failure also deletes the
    // context, closes the window and quits the video subsystem.
    auto result = std::make_unique<WindowContext>(window, context);
    if (!CheckVersion(error)) return nullptr;
    result->SetVsync(options.vsync);
    return result;
}

std::unique_ptr<GlContext> GlContext::CreateOffscreen(int width, int height, std::string& error) {
    EGLDisplay display = EGL_NO_DISPLAY;
    // Client extensions are queried with EGL_NO_DISPLAY, before any display exists. Without the
    // Mesa surfaceless platform, the default display is tried instead.
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        error = "cannot open an off-screen EGL display";
        return nullptr;
    }
    // The depth and colour sizes only help to choose a configuration; no pbuffer is created, and
    // the real storage is allocated in Resize.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be tested as well.
    if (eglChooseConfig(display, configAttribs, &config, 1, &count) != EGL_TRUE || count == 0) {
        eglTerminate(display);
        error = "no suitable off-screen EGL configuration";
        return nullptr;
    }
    // Must come before eglCreateContext: EGL's default API is OpenGL ES, and the context is
    // created for whichever API is bound.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        error = "cannot create an off-screen OpenGL 3.3 context";
        return nullptr;
    }
    // Binding a context with no surface works only where the driver supports surfaceless contexts,
    // so failure here is an expected outcome to report.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        error = "cannot make the off-screen context current";
        return nullptr;
    }
    auto result = std::make_unique<EglContext>(display, context);
    if (!CheckVersion(error)) return nullptr;
    // Resize issues GL calls and so has to wait for the current context. Without it there would be
    // no framebuffer to draw into.
    result->Resize(width, height);
    return result;
}

}  // namespace rt
