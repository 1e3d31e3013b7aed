// Small GL helpers the passes share: a one-pixel texture and a growing stream buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rt {

// A 1x1 RGBA8 texture of the given colour (0xAABBGGRR in memory order r, g, b, a), nearest filtered.
unsigned CreateSolidTexture(uint32_t rgba);

// Uploads `bytes` from `data` to the buffer bound at `target` (a GLenum), growing its storage to at
// least twice the old capacity when it does not fit. `capacity` tracks the storage size.
void StreamUpload(unsigned target, size_t& capacity, const void* data, size_t bytes);

}  // namespace rt
