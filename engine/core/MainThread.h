// The program's main thread: the one that ran static initialisation, which is the thread that runs
// main() and with it every engine call. Meshes, scene objects and components belong to it; the few
// jobs handed to other threads (BackgroundJob) work on plain data only.
//
// ENG_ASSERT_MAIN_THREAD() stops a debug build at once when called from any other thread; release
// builds compile it away.
#pragma once

#include <cassert>

namespace eng {

class MainThread {
public:
    static bool IsCurrent();
};

}  // namespace eng

#ifdef NDEBUG
#define ENG_ASSERT_MAIN_THREAD() ((void)0)
#else
#define ENG_ASSERT_MAIN_THREAD() \
    assert(::eng::MainThread::IsCurrent() && "main-thread data touched off the main thread")
#endif
