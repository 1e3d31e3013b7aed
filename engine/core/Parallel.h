// A small pool of worker threads for data-parallel loops inside one frame phase (say, evaluating a
// few thousand independent animators). The calling thread takes part; the call returns when every
// index has been handled. Work is handed out in chunks of `grain` indices, so the split between
// threads varies from run to run: callers give each index work that touches nothing another index
// touches, and then the outcome is the same as a serial loop's.
//
// The pool starts on first use with one worker fewer than the cores this process may run on (its CPU
// affinity, so a machine shared through taskset or a CPU set counts only its share; at most 15), or as
// many as SetWorkerCount asks (0: everything on the calling thread). A loop started from inside a
// loop body, or from another thread while one runs, runs serially on its caller. Bodies must not throw.
#pragma once

#include <cstddef>
#include <functional>

namespace eng {

class Parallel {
public:
    // Calls fn(begin, end) over consecutive ranges covering [0, count).
    static void For(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& fn);

    // Workers besides the calling thread; takes effect on the next loop.
    static void SetWorkerCount(int workers);
    static int WorkerCount();
    // The cores the calling thread may run on (its affinity mask), at least 1.
    static int UsableCores();
};

}  // namespace eng
