#include <string>
#include <string_view>

#include "engine/reflect/RecordJson.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/run/PlayerData.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {

bool PlayerRecord(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<PlayerData> record = eng::RecordJson::Parse<PlayerData>(text);
    if (!record) return true;
    // What was read is written, and the written text reads back as the same record.
    const std::string written = eng::RecordJson::Write(*record);
    std::optional<PlayerData> again = eng::RecordJson::Parse<PlayerData>(written);
    return again && eng::RecordJson::Write(*again) == written;
}

}  // namespace fuzz
