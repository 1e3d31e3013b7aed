#include "runtime/RunOptions.h"

#include <cstdio>

#include "engine/core/StringUtil.h"

namespace rt {

std::string RunOptionsUsage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --offscreen            draw without a window (no display needed)\n"
           "  --headless             simulate only, draw nothing\n"
           "  --screenshot FILE.png  write the last frame (or the one at --screenshot-at) as PNG\n"
           "  --screenshot-at T      take the screenshot at game time T seconds\n"
           "  --seconds N            stop after N seconds of game time\n"
           "  --size WxH             window or off-screen size in pixels (default 1280x720)\n"
           "  --seed N               fixed random seed\n"
           "  --data-dir DIR         folder for the player's saved data\n"
           "  --dump-scene FILE      write the running scene as JSON when the program ends\n"
           "  --bot                  an automatic player plays\n"
           "  --fixed-step           every frame advances 1/60 s of game time\n"
           "  --no-vsync             do not wait for the display's refresh\n"
           "  --stats                show the frame-time readout (F3 toggles it)\n"
           "  --help                 this text\n";
}

ParseResult ParseRunOptions(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    bool offscreen = false, headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto seconds = [&](std::optional<float>& out) {
            std::string v;
            if (!value(v)) return false;
            float f = 0;
            if (!eng::TryParseFloat(v, f) || !(f >= 0) || f > 1e7f) {
                r.error = a;
                r.error += " needs a number of seconds, got '" + v + "'";
                return false;
            }
            out = f;
            return true;
        };
        if (a == "--help" || a == "-h") {
            r.help = true;
        } else if (a == "--offscreen") {
            offscreen = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return r;
        } else if (a == "--screenshot-at") {
            if (!seconds(o.screenshotAt)) return r;
        } else if (a == "--seconds") {
            if (!seconds(o.seconds)) return r;
            if (*o.seconds <= 0) {
                r.error = "--seconds needs a positive number";
                return r;
            }
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return r;
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 ||
                h > 16384) {
                r.error = "--size needs WIDTHxHEIGHT between 16 and 16384, got '" + v + "'";
                return r;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--seed") {
            std::string v;
            if (!value(v)) return r;
            int64_t n = 0;
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos ||
                std::sscanf(v.c_str(), "%ld", &n) != 1 || v.size() > 18) {
                r.error = "--seed needs a whole non-negative number, got '" + v + "'";
                return r;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--dump-scene") {
            if (!value(o.dumpScenePath)) return r;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--stats") {
            o.showStats = true;
        } else {
            r.error = "unknown argument '" + a + "'";
            return r;
        }
    }
    if (offscreen && headless) {
        r.error = "--offscreen and --headless exclude each other";
        return r;
    }
    o.mode = headless ? DisplayMode::Headless : offscreen ? DisplayMode::Offscreen : DisplayMode::Window;
    if (headless && !o.screenshotPath.empty()) {
        r.error = "--screenshot needs a picture: use --offscreen instead of --headless";
        return r;
    }
    if (o.screenshotAt && o.screenshotPath.empty()) {
        r.error = "--screenshot-at needs --screenshot FILE.png";
        return r;
    }
    if (o.screenshotAt && o.seconds && *o.screenshotAt > *o.seconds) {
        r.error = "--screenshot-at is after the end given by --seconds";
        return r;
    }
    return r;
}

}  // namespace rt
