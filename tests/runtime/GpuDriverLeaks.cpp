// The Mesa GL driver keeps a few small allocations until the process exits and is unloaded before
// the leak check runs, which leaves their stacks unnamed. Keeping shared objects loaded lets the leak
// report name the driver, and the suppressions below silence only the driver's own allocations.
#include <dlfcn.h>

extern "C" {

// Never unload: the runtime tests open and close GL contexts many times, and the leak report needs
// the driver's symbols.
int dlclose(void* /*handle*/) {
    return 0;
}

const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n";
}
}
