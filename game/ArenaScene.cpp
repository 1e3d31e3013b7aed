#include "game/ArenaScene.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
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

// Registers the scene files in order through the library; stops at the first that cannot be used.
template <size_t N>
bool RegisterFiles(Engine& engine, AssetLibrary& library, const char* const (&files)[N], std::string& error) {
    for (const char* file : files) {
        const bool ok = RegisterSceneFile(engine, library, file);
        // Optional values the game starts without: one line each, named like an error.
        for (const ContentError& w : library.TakeWarnings()) Log::Warning(w.ToString());
        if (!ok) {
            error = library.lastError().ToString();
            return false;
        }
    }
    return true;
}

}  // namespace

bool RegisterGameScenes(Engine& engine, std::string& error) {
    return RegisterGameScenes(engine, Library(), error);
}

bool RegisterGameScenes(Engine& engine, AssetLibrary& library, std::string& error) {
    PhysicsWorld* world = engine.GetSystem<PhysicsWorld>();
    SetUpLayers(world ? *world : engine.AddSystem<PhysicsWorld>());
    return RegisterFiles(engine, library, kSceneFiles, error);
}

bool RegisterToolkitScenes(Engine& engine, std::string& error) {
    return RegisterFiles(engine, Library(), kToolkitSceneFiles, error);
}

bool ReloadGameContent(int& files, std::string& error) {
    return ReloadGameContent(Library(), files, error);
}

bool ReloadGameContent(AssetLibrary& library, int& files, std::string& error) {
    files = 0;
    const bool ok = library.Reload(&files);
    for (const ContentError& w : library.TakeWarnings()) Log::Warning(w.ToString());
    if (ok) {
        Log::Info(Format("Content reloaded: %d files read again", files));
        return true;
    }
    error = library.lastError().ToString();
    Log::Error("Content reload refused, the old data stays in use: " + error);
    return false;
}

}  // namespace arena
