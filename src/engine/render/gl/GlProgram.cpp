#include "engine/render/gl/GlProgram.h"

#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ProgramCache.h"

namespace sn::gl {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ && glDeleteProgram) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const char* attributes,
                      std::string& error, ProgramCache* cache) {
    const uint64_t key =
        cache ? ProgramCache::Key(vertexSource, fragmentSource, attributes ? attributes : "") : 0;
    if (const ProgramCache::Binary* b = cache ? cache->Find(key) : nullptr) {
        GLuint p = glCreateProgram();
        glProgramBinary(p, b->format, b->bytes.data(), GLsizei(b->bytes.size()));
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) {
            program_ = p;
            uniforms_.clear();
            return true;
        }
        glDeleteProgram(p);
        LogInfo("the driver refused a cached shader program; compiling it from source");
        cache->Drop(key);
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // "position,normal,uv": each name gets its place in the list as its location.
    std::string_view names = attributes ? attributes : "";
    for (GLuint location = 0; !names.empty(); ++location) {
        const size_t comma = names.find(',');
        const std::string name(names.substr(0, comma));
        glBindAttribLocation(p, location, name.c_str());
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
    if (cache) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    uniforms_.clear();
    if (cache) {
        GLint length = 0;
        glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
        ProgramCache::Binary binary;
        binary.bytes.resize(size_t(std::max(length, 0)));
        GLsizei written = 0;
        GLenum format = 0;
        if (length > 0) glGetProgramBinary(p, length, &written, &format, binary.bytes.data());
        binary.bytes.resize(size_t(std::max(written, 0)));
        binary.format = format;
        cache->Put(key, std::move(binary));
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace sn::gl
