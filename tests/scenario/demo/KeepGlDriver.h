#pragma once
#include <dlfcn.h>

namespace sn::test {

// Mesa keeps per-process state it never frees, reachable only from its own globals. SDL unloads
// the driver when it shuts down, which would turn that state into leak reports in the sanitizer
// build; holding the libraries loaded keeps it reachable. Only the tests need this.
inline void KeepGlDriverLoaded() {
    for (const char* lib :
         {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGLdispatch.so.0", "libglapi.so.0",
          "libgbm.so.1", "libLLVM-15.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace sn::test
