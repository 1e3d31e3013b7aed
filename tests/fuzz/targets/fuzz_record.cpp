// libFuzzer target: every input through fuzz::PlayerRecord (FuzzEntries.h).
#include <cstdlib>

#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::PlayerRecord(data, size)) std::abort();
    return 0;
}
