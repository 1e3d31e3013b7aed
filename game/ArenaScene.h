// The game's scenes, read from the content folder: the character selection, the arena run and the
// cart yard; beside them the toolkit's playground.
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
                                              "scenes/VehicleScene.json"};

// Registers every scene of the game with the engine and sets the engine's physics layer table. False,
// with `error` naming the file and what is wrong in it, when a scene cannot be used; the scenes
// registered before it stay registered.
bool RegisterGameScenes(eng::Engine& engine, std::string& error);

// Scenes built from the avatar toolkit's components (the playground, reached from the selection
// screen). The game does not use the toolkit: the program registers the toolkit's types first
// (RegisterAvatarTypes), then these files, after RegisterGameScenes (their back buttons use the
// game's selection canvas).
inline constexpr const char* kToolkitSceneFiles[] = {"avatar/AvatarPlayground.json"};
bool RegisterToolkitScenes(eng::Engine& engine, std::string& error);

}  // namespace arena
