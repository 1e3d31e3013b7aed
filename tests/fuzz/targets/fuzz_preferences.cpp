// libFuzzer target: every input through fuzz::PreferenceFile (FuzzEntries.h).
#include <cstdlib>

#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::PreferenceFile(data, size)) std::abort();
    return 0;
}
