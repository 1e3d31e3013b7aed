// The input area's types in the registry: the cursor lock modes.
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

void Describe(EnumInfo<CursorLockMode>& e) {
    e.Value("None", CursorLockMode::None);
    e.Value("Locked", CursorLockMode::Locked);
    e.Value("Confined", CursorLockMode::Confined);
}

}  // namespace eng
