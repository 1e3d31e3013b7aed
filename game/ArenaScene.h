// The game's scenes, read from the content folder: the character selection, the arena run, the
// cart yard, and the crowd tests' menu with its three crowd scenes; beside them the toolkit's
// playground.
// The scene files say everything the scenes hold; only the physics layer table is set here.
#pragma once

#include <string>

namespace eng {
class AssetLibrary;
class Engine;
}  // namespace eng

namespace arena {

inline constexpr const char* kArenaScene = "DemoScene";
inline constexpr const char* kSelectScene = "SelectCharacter";
// The scene a program starts in when it is given no other.
inline constexpr const char* kStartScene = kSelectScene;

// The scene files under the content folder, in registration order.
inline constexpr const char* kSceneFiles[] = {"scenes/SelectCharacter.json", "scenes/DemoScene.json",
                                              "scenes/VehicleScene.json",    "scenes/CrowdTests.json",
                                              "scenes/3d_rb.json",           "scenes/2d_rb.json",
                                              "scenes/3d_NMA.json"};

// Registers every scene of the game with the engine and sets the engine's physics layer table. False,
// with `error` naming the file and what is wrong in it, when a scene cannot be used; the scenes
// registered before it stay registered.
bool RegisterGameScenes(eng::Engine& engine, std::string& error);
// The same through another library (tests, a content folder of their own); it must outlive the
// engine's scenes.
bool RegisterGameScenes(eng::Engine& engine, eng::AssetLibrary& library, std::string& error);

// Hot reload: the catalogue, the tables and the templates the game's scenes have loaded, read again
// from the content folder (AssetLibrary::Reload): whatever is created from them next (the next
// spawned enemy, the next offer, the next item) uses the edit. A file that does not read refuses the
// whole reload with the loader's message (file, object, field) in `error` and the old data stays in
// use. `files` is the number of files read again.
bool ReloadGameContent(int& files, std::string& error);
bool ReloadGameContent(eng::AssetLibrary& library, int& files, std::string& error);

// Scenes built from the avatar toolkit's components (the playground, reached from the selection
// screen). The game does not use the toolkit: the program registers the toolkit's types first
// (RegisterAvatarTypes), then these files, after RegisterGameScenes (their back buttons use the
// game's selection canvas).
inline constexpr const char* kToolkitSceneFiles[] = {"avatar/AvatarPlayground.json"};
bool RegisterToolkitScenes(eng::Engine& engine, std::string& error);

}  // namespace arena
