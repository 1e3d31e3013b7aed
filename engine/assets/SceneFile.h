// Scenes built from scene files: the file is read and checked completely when it is registered
// (every type, field, value and reference, by building it once as inert prototype objects), so a
// broken scene is refused before anything of it runs. The engine then builds the scene from the
// checked data whenever it loads it by name.
//
// A program that cannot register its start scene prints AssetLibrary::lastError() and exits with a
// non-zero status.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/JsonIO.h"

namespace eng {

class AssetLibrary;
class Engine;

// Registers the scene of `path` (under the content folder) with the engine, under the name the file
// gives. False, with the reason in library.lastError(), when the file cannot be used; nothing is
// registered then. The library must outlive the engine's use of the scene.
bool RegisterSceneFile(Engine& engine, AssetLibrary& library, std::string_view path,
                       std::string* sceneName = nullptr);
// The same from scene JSON already in memory (a dump read back, a test); `file` names it in messages.
bool RegisterSceneJson(Engine& engine, AssetLibrary& library, const Json& scene, const std::string& file,
                       std::string* sceneName = nullptr);

}  // namespace eng
