#include "engine/render/gl/GlApi.h"

namespace sn::gl {

#define SN_GL_DEFINE(type, name) type name = nullptr;
SN_GL_FUNCTIONS(SN_GL_DEFINE)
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
    // NOLINTEND(bugprone-macro-parentheses)
    return true;
}

}  // namespace sn::gl
