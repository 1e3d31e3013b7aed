// Sanitizer builds only: the Mesa GL driver keeps a few small allocations until the process exits
// and is unloaded before the leak check runs, which leaves their stacks unnamed. Keeping shared
// objects loaded lets the leak report name the driver, and the suppressions below silence only the
// driver's own allocations (and the desktop bus client's that SDL opens for a window), so a leak of
// ours still fails the run.
//
// The leak checker also walks each thread's dynamic TLS blocks (those of dlopen'ed libraries such
// as the GL driver). GCC 12's sanitizer runtime finds a block's size by guessing: when a block
// starts 16 bytes past a page boundary it reads the 16 bytes before it as an old glibc allocation
// header. glibc 2.36 puts no such header there, so the guess reads whatever lies there as the
// block's start and size, and the leak checker's tracer dies scanning a range like
// [0xdbe, 0x1800001ec0) ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal
// error"). Whether a block lands on that offset depends on the heap layout, which is why it came
// and went with the core count, the driver's thread count and the environment's size. Turning the
// tracking of dynamic TLS off removes the guess; what it loses is only the driver's thread-local
// pointers as leak roots, and the driver's allocations are suppressed below anyway. Our own
// thread-locals live in the executable's static TLS, which is scanned as before. A test run may
// still override this through ASAN_OPTIONS.
#include "runtime/GpuDriverLeaks.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

extern "C" {

const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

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
