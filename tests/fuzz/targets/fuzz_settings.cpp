// libFuzzer target: every input through fuzz::StoredSettings (FuzzEntries.h).
#include <cstdlib>

#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::StoredSettings(data, size)) std::abort();
    return 0;
}
