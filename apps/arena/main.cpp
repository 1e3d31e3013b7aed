// The game's program. Window on a desktop, or off-screen and headless runs for screenshots and tests
// (see --help).
#include "engine/scene/Engine.h"
#include "game/ArenaAutopilot.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "runtime/DesktopApp.h"

int main(int argc, char** argv) {
    rt::AppDescription app;
    app.name = "arena";
    app.title = "Arena";
    app.start = [](eng::Engine& engine, const rt::RunOptions&, std::string& error) {
        RegisterGameTypes();
        if (!arena::RegisterGameScenes(engine, error)) return false;
        if (!engine.LoadSceneNow(arena::kStartScene)) {
            error = std::string("cannot load the start scene '") + arena::kStartScene + "'";
            return false;
        }
        return true;
    };
    app.bot = &arena::PlayArena;
    app.summary = &arena::ArenaSummary;
    return rt::RunDesktopApp(argc, argv, app);
}
