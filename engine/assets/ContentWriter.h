// Writing content back to JSON in the format AssetLibrary.h reads: templates, data assets and
// scenes; reading the written JSON gives the same values. Also the debug dump of a running scene.
//
// Strict writing (templates, assets) fails with a ContentError when a value cannot be named in a
// file: a reference to an object outside the written tree, an asset built in code, a component of
// an unregistered type. The dump never fails: it writes such references as {"external": "A/B"} or
// {"unsaved": "TypeName"} and unregistered components by their C++ name without fields.
#pragma once

#include <optional>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/reflect/JsonIO.h"

namespace eng {

class AssetLibrary;
class ObjectTemplate;
class Scene;
class SceneObject;

namespace ContentWriter {

// {"kind": "template", "root": <object>}; nullopt with `error` filled on failure.
std::optional<Json> WriteTemplate(const ObjectTemplate& tmpl, const AssetLibrary& library,
                                  ContentError* error);
// {"kind": "asset", "type": ..., "fields": {...}}
std::optional<Json> WriteAsset(Instance asset, const AssetLibrary& library, ContentError* error);
// {"kind": "scene", "name": ..., "objects": [...]} of the scene's objects (inactive ones included).
Json DumpScene(const Scene& scene, const AssetLibrary* library = nullptr);
// The dump as indented text, for a --dump-scene style flag.
std::string DumpSceneText(const Scene& scene, const AssetLibrary* library = nullptr);

}  // namespace ContentWriter

}  // namespace eng
