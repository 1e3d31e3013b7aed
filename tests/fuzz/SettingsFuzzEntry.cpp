#include <string>
#include <string_view>

#include "game/menu/BestRun.h"
#include "game/menu/GameSettings.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {

bool StoredSettings(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Whatever is stored, the settings read are in range and write out as what reads back the same.
    const GameSettings s = GameSettings::Parse(text);
    if (!(s.masterVolume >= 0 && s.masterVolume <= 1 && s.renderScale >= GameSettings::kMinRenderScale &&
          s.renderScale <= GameSettings::kMaxRenderScale && s.windowWidth >= GameSettings::kMinWindowSide &&
          s.windowHeight <= GameSettings::kMaxWindowSide))
        return false;
    if (GameSettings::Parse(s.ToJson()).ToJson() != s.ToJson()) return false;
    const BestRun best = BestRun::Parse(text);
    return best.bestSeconds >= 0 && best.bestLevel >= 0 &&
           BestRun::Parse(best.ToJson()).ToJson() == best.ToJson();
}

}  // namespace fuzz
