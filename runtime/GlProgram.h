// A linked GLSL program with cached uniform locations. Compile errors name the stage and the
// driver's message; nothing here knows what the program draws.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace rt {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with `error` naming the failing stage.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string& error);
    void Use() const;
    unsigned id() const { return id_; }
    // -1 when the uniform does not exist (or was optimised away).
    int Uniform(const char* name);

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace rt
