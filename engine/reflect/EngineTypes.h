// Registration of the engine's own types (scene objects, transforms, the component base) and the
// chain of engine areas' registration functions.
//
// TypeRegistry::Global() calls RegisterEngineTypes once, on first use. An engine area that adds
// component types (physics, animation, UI, render...) gives itself one function
// `void Register<Area>Types(TypeRegistry&)` holding one `r.Add<T>()` line per type, and adds one call
// to it in RegisterEngineTypes (EngineTypes.cpp): that call is what keeps the area's registrations
// linked in from the static library.
#pragma once

namespace eng {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

// The engine areas' registration functions (engine/<area>/<Area>Types.cpp).
void RegisterPhysicsTypes(TypeRegistry& registry);
void RegisterPhysics2DTypes(TypeRegistry& registry);
void RegisterNavTypes(TypeRegistry& registry);
void RegisterAnimTypes(TypeRegistry& registry);
void RegisterFxTypes(TypeRegistry& registry);
void RegisterAudioTypes(TypeRegistry& registry);
void RegisterRenderTypes(TypeRegistry& registry);
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace eng
