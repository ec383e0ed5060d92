/*
 * Turns a pair of shader sources into a linked GL program, or takes a ready binary from the cache.
 * Start either links the cached binary at once or issues compile and link without asking for a
 * result, leaving the handles in pending_; Ready collects that outcome, stores the new binary and
 * moves the handle to program_. Uniform then looks names up in that program and remembers the
 * locations, so it is of use only once Ready has returned true.
 */
#include "engine/render/gl/GlProgram.h"

#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ProgramCache.h"

namespace sn::gl {

namespace {

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// A failed compile's log, or empty when the shader compiled.
std::string CompileError(GLuint s, const char* stage) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so that log.data() is a terminated string even when the driver
    // reports a length of 0.
    std::vector<char> log(size_t(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    return std::string(stage) + log.data();
}

}  // namespace

GlProgram::~GlProgram() {
    // The GL entry points are pointers that may still be null, when an object is destroyed without
    // the functions having been loaded.
    if (!glDeleteProgram) return;
    if (program_) glDeleteProgram(program_);
    if (pending_.program) {
        glDeleteShader(pending_.vertex);
        glDeleteShader(pending_.fragment);
        glDeleteProgram(pending_.program);
    }
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const char* attributes,
                      std::string& error, ProgramCache* cache) {
    Start(vertexSource, fragmentSource, attributes, cache);
    return Ready(error);
}

void GlProgram::Start(const char* vertexSource, const char* fragmentSource, const char* attributes,
                      ProgramCache* cache) {
    const uint64_t key =
        cache ? ProgramCache::Key(vertexSource, fragmentSource, attributes ? attributes : "") : 0;
    if (const ProgramCache::Binary* b = cache ? cache->Find(key) : nullptr) {
        GLuint p = glCreateProgram();
        glProgramBinary(p, b->format, b->bytes.data(), GLsizei(b->bytes.size()));
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) {
            // pending_ stays empty on this path, so Ready returns true at once without asking the
            // driver.
            program_ = p;
            uniforms_.clear();
            return;
        }
        glDeleteProgram(p);
        LogInfo("the driver refused a cached shader program; compiling it from source");
        cache->Drop(key);
    }
    // No status is asked for here: a driver that compiles on another thread (a browser's) works
    // while the caller goes on, until Ready.
    Pending& p = pending_;
    p.vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    p.fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    p.program = glCreateProgram();
    p.cache = cache;
    p.key = key;
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    // "position,normal,uv": each name gets its place in the list as its location.
    std::string_view names = attributes ? attributes : "";
    for (GLuint location = 0; !names.empty(); ++location) {
        const size_t comma = names.find(',');
        // find gives npos at the last name, and substr then takes the rest. The copy is needed
        // because a string_view has no terminator for c_str.
        const std::string name(names.substr(0, comma));
        glBindAttribLocation(p.program, location, name.c_str());
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
    // Bindings and this hint only take effect at the next link, so both must come before
    // glLinkProgram.
    if (cache) glProgramParameteri(p.program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p.program);
}

bool GlProgram::Ready(std::string& error) {
    if (!pending_.program) return program_ != 0;
    const Pending p = pending_;
    // Cleared before anything else, so that a later call answers from program_ and the destructor
    // does not delete the same handles again.
    pending_ = Pending();
    GLint ok = 0;
    // Asking for the link status makes the driver finish, so this is where the caller waits.
    glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = CompileError(p.vertex, "vertex shader: ");
        if (error.empty()) error = CompileError(p.fragment, "fragment shader: ");
        if (error.empty()) {
            GLint len = 0;
            glGetProgramiv(p.program, GL_INFO_LOG_LENGTH, &len);
            std::vector<char> log(size_t(std::max(len, 1)), '\0');
            glGetProgramInfoLog(p.program, len, nullptr, log.data());
            error = std::string("link: ") + log.data();
        }
    }
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(p.vertex);
    glDeleteShader(p.fragment);
    if (!ok) {
        glDeleteProgram(p.program);
        return false;
    }
    program_ = p.program;
    // Locations belong to one linked program; those of an earlier one would point at the wrong
    // uniforms.
    uniforms_.clear();
    if (p.cache) {
        GLint length = 0;
        glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
        ProgramCache::Binary binary;
        binary.bytes.resize(size_t(std::max(length, 0)));
        GLsizei written = 0;
        GLenum format = 0;
        if (length > 0) glGetProgramBinary(program_, length, &written, &format, binary.bytes.data());
        binary.bytes.resize(size_t(std::max(written, 0)));
        binary.format = format;
        p.cache->Put(p.key, std::move(binary));
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    // A name the program lacks is kept as -1 too, which the glUniform calls ignore, so it is not
    // looked up again.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace sn::gl
