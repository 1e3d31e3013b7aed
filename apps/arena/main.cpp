// The game's program. Window on a desktop, or off-screen and headless runs for screenshots and tests
// (see --help).
#include "apps/arena/PreviewScene.h"
#include "engine/scene/Engine.h"
#include "runtime/DesktopApp.h"

int main(int argc, char** argv) {
    rt::AppDescription app;
    app.name = "arena";
    app.title = "Arena";
    app.start = [](eng::Engine& engine, const rt::RunOptions&, std::string& error) {
        arena::RegisterPreviewScene(engine);
        if (!engine.LoadSceneNow("Preview")) {
            error = "cannot load the start scene 'Preview'";
            return false;
        }
        return true;
    };
    app.summary = &arena::PreviewSummary;
    return rt::RunDesktopApp(argc, argv, app);
}
