#include "avatar/AvatarTypes.h"
#include "avatar/objects/ObjectTypes.h"

#include "engine/reflect/TypeRegistry.h"

void RegisterAvatarTypes() {
    [[maybe_unused]] auto& r = eng::TypeRegistry::Global();
    // Each folder's types are added here, r.Add<Type>(), as they are written.
    RegisterObjectTypes(r);
}
