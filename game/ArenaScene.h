// The game's scenes, read from the content folder: the character selection, the arena run, the
// cart yard, and the crowd tests' menu with its three crowd scenes.
// The scene files say everything the scenes hold; only the physics layer table is set here.
#pragma once

#include <string>

namespace eng {
class Engine;
}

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

}  // namespace arena
