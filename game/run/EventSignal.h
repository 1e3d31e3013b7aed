// The global signals of the run. Stored as a 32-bit signed integer; no member has the value 0.
#pragma once

#include <cstdint>

enum class EventSignal : int32_t {
    PlayerGetHit = 1,
};
