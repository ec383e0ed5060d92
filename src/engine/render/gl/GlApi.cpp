/*
 * Holds the GL function pointers and fills them by name through the caller's lookup. They are null
 * until LoadFunctions runs, and it stops at the first required function it cannot find, leaving
 * the later ones unloaded.
 */
#include "engine/render/gl/GlApi.h"

namespace sn::gl {

#define SN_GL_DEFINE(type, name) type name = nullptr;
SN_GL_FUNCTIONS(SN_GL_DEFINE)
SN_GL_OPTIONAL_FUNCTIONS(SN_GL_DEFINE)
#undef SN_GL_DEFINE

bool LoadFunctions(GetProcAddress getProc, const char** missing) {
    if (!getProc) return false;
// `type` is a type, which a cast cannot take in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define SN_GL_LOAD(type, name)                     \
    name = reinterpret_cast<type>(getProc(#name)); \
    if (!name) {                                   \
        if (missing) *missing = #name;             \
        return false;                              \
    }
    SN_GL_FUNCTIONS(SN_GL_LOAD)
#undef SN_GL_LOAD
#ifndef __EMSCRIPTEN__
#define SN_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(getProc(#name));
    SN_GL_OPTIONAL_FUNCTIONS(SN_GL_LOAD_OPTIONAL)
#undef SN_GL_LOAD_OPTIONAL
#endif
    // NOLINTEND(bugprone-macro-parentheses)
    return true;
}

bool HasProgramBinaries() {
    // The optional pointers may be null, so they are tested first. A driver can have the functions
    // and still offer no format.
    if (!glGetProgramBinary || !glProgramBinary || !glProgramParameteri) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace sn::gl
