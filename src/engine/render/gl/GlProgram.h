#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/gl/GlApi.h"

namespace sn {
class ProgramCache;
}

namespace sn::gl {

// A linked vertex + fragment program with its uniform locations looked up once.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Attributes are bound to locations 0, 1, 2... in the order named (comma separated).
    // False with the compiler's log in error. With a cache, a binary it holds for these sources is
    // linked instead, and a program compiled here is put in it.
    bool Build(const char* vertexSource, const char* fragmentSource, const char* attributes,
               std::string& error, ProgramCache* cache = nullptr);
    // Build in two halves: Start hands the sources to the driver, Ready waits for the outcome (the
    // first call; later ones say whether it built).
    void Start(const char* vertexSource, const char* fragmentSource, const char* attributes,
               ProgramCache* cache = nullptr);
    bool Ready(std::string& error);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);
    bool Valid() const { return program_ != 0; }

    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, const glm::vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, const glm::vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, const glm::vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const glm::mat3& m) {
        glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, &m[0][0]);
    }
    void Set(const char* name, const glm::mat4& m) {
        glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]);
    }

  private:
    struct Pending {
        GLuint vertex = 0, fragment = 0, program = 0;
        ProgramCache* cache = nullptr;
        uint64_t key = 0;
    };
    GLuint program_ = 0;
    Pending pending_;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace sn::gl
