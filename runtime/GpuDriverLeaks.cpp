// Sanitizer builds only: the Mesa GL driver keeps a few small allocations until the process exits
// and is unloaded before the leak check runs, which leaves their stacks unnamed. Keeping shared
// objects loaded lets the leak report name the driver, and the suppressions below silence only the
// driver's own allocations (and the desktop bus client's that SDL opens for a window), so a leak of
// ours still fails the run.
#include "runtime/GpuDriverLeaks.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

extern "C" {

// Never unload shared objects: the leak report needs the driver's symbols.
int dlclose(void* /*handle*/) {
    return 0;
}

const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libdbus-1.so\n";
}
}
#endif

namespace rt {
// Referenced by the context code so that this file is always linked in.
void KeepGpuDriverLeakRules() {}
}  // namespace rt
