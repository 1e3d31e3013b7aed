#include "game/ArenaScene.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "game/ArenaContent.h"

namespace arena {

using namespace eng;

namespace {

// One library for every engine of the process: scenes read their assets through it whenever they
// load, so it lives as long as the program.
AssetLibrary& Library() {
    static AssetLibrary library;
    return library;
}

// Registers the scene files in order; stops at the first that cannot be used.
template <size_t N>
bool RegisterFiles(Engine& engine, const char* const (&files)[N], std::string& error) {
    for (const char* file : files) {
        const bool ok = RegisterSceneFile(engine, Library(), file);
        // Optional values the game starts without: one line each, named like an error.
        for (const ContentError& w : Library().TakeWarnings()) Log::Warning(w.ToString());
        if (!ok) {
            error = Library().lastError().ToString();
            return false;
        }
    }
    return true;
}

}  // namespace

bool RegisterGameScenes(Engine& engine, std::string& error) {
    PhysicsWorld* world = engine.GetSystem<PhysicsWorld>();
    SetUpLayers(world ? *world : engine.AddSystem<PhysicsWorld>());
    return RegisterFiles(engine, kSceneFiles, error);
}

bool RegisterToolkitScenes(Engine& engine, std::string& error) {
    return RegisterFiles(engine, kToolkitSceneFiles, error);
}

}  // namespace arena
