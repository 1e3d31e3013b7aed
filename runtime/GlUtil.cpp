/*
 * Creates one-pixel textures and refills stream buffers for callers that manage the GL names
 * themselves.
 */
#include "runtime/GlUtil.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace rt {

unsigned CreateSolidTexture(uint32_t rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// With capacity 100, 150 bytes grow the storage to 200 and 500 bytes to 500. Growing discards the
// old contents, so callers must upload everything from offset 0.
void StreamUpload(unsigned target, size_t& capacity, const void* data, size_t bytes) {
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace rt
