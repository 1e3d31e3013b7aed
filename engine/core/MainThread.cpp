#include "engine/core/MainThread.h"

#include <thread>

namespace eng {

namespace {
// Set during static initialisation, which runs on the thread that goes on to call main().
const std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

bool MainThread::IsCurrent() {
    return std::this_thread::get_id() == g_mainThread;
}

}  // namespace eng
