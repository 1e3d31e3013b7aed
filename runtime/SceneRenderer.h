// Draws what the running scene holds: its cameras' view of the mesh and skinned-mesh renderers, the
// particles and ground decals, then every canvas on top, and the frame-time readout when it is on.
// It reads the engine's render, particle and UI components and owns all GPU resources made for them.
#pragma once

#include <memory>
#include <string>

namespace eng {
class Engine;
}

namespace rt {

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int objects = 0;
    float frameMs = 0;       // whole frame, measured by the loop
    float simulationMs = 0;  // the engine's part of it
    float renderMs = 0;      // building and submitting the draw lists
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Renders the frame into `framebuffer` of the given size; fills the draw counts of `stats`.
    void Render(eng::Engine& engine, unsigned framebuffer, int width, int height, FrameStats& stats);
    bool showStats = false;
    bool shadows = true;  // off: the sun casts no shadows whatever the scene's light says
    // A message over the bottom of the picture while not empty (a content reload's outcome); lines
    // longer than the screen are wrapped. `noticeIsError` draws it in the error colour.
    std::string notice;
    bool noticeIsError = false;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
