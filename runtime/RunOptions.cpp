#include "runtime/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/StringUtil.h"

namespace rt {

std::string RunOptionsUsage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --scene NAME           start in scene NAME (an unknown name exits with status 2)\n"
           "  --seed N               fixed random seed (default: one drawn at start, shown in the summary)\n"
           "  --headless             simulate only, draw nothing (ends after 60 s without --duration)\n"
           "  --offscreen            draw without a window (no display needed; ends after 10 s without\n"
           "                         --duration)\n"
           "  --frame-time S         every frame advances S seconds, 0 < S <= 1 (default without a\n"
           "                         window: 1/60; in a window: the clock)\n"
           "  --duration S           quit after S seconds of game time\n"
           "  --autopilot            an automatic player plays through the on-screen controls\n"
           "  --screenshot FILE.png  write the last frame (or the one at --screenshot-at) as PNG\n"
           "  --screenshot-at T      take the screenshot at game time T seconds\n"
           "  --summary FILE.json    write the run's figures as JSON when the program ends\n"
           "  --data-dir DIR         folder for the player's saved data\n"
           "  --player-health HP     testing aid: the player's maximum and current health are set to HP\n"
           "                         each time a run scene loads\n"
           "  --give ITEM[,ITEM...]  testing aid: gives the catalogue's items by name at each run start, in\n"
           "                         order, after the starting items; a name given twice is raised a level\n"
           "                         (repeatable; an unknown name exits with status 2)\n"
           "  --quiet                no progress lines (runs without a window print one every 10 s)\n"
           "  --size WxH             window or off-screen size in pixels (default 1280x720)\n"
           "  --no-vsync             do not wait for the display's refresh\n"
           "  --stats                show the frame-time readout (F3 toggles it)\n"
           "  --dump-scene FILE      write the running scene as JSON when the program ends\n"
           "  --help                 this text\n"
           "exit status: 0 done, 1 the display, the start scene or an output file failed, 2 a bad\n"
           "command line\n";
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
        // A number in [low, high]; `positive` refuses low itself.
        auto number = [&](std::optional<float>& out, float low, float high, bool positive, const char* what) {
            std::string v;
            if (!value(v)) return false;
            float f = 0;
            if (!eng::TryParseFloat(v, f) || !(f >= low) || !(f <= high) || (positive && !(f > low))) {
                r.error = a;
                r.error.append(" needs ").append(what).append(", got '").append(v).append("'");
                return false;
            }
            out = f;
            return true;
        };
        auto text = [&](std::string& out) {
            if (!value(out)) return false;
            if (out.empty()) {
                r.error = a + " needs a non-empty value";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            r.help = true;
        } else if (a == "--offscreen") {
            offscreen = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--scene") {
            if (!text(o.scene)) return r;
        } else if (a == "--seed") {
            std::string v;
            if (!value(v)) return r;
            uint64_t n = 0;
            const auto parsed = std::from_chars(v.data(), v.data() + v.size(), n);
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos ||
                parsed.ec != std::errc() || parsed.ptr != v.data() + v.size()) {
                r.error = "--seed needs a whole non-negative number, got '" + v + "'";
                return r;
            }
            o.seed = n;
        } else if (a == "--frame-time") {
            if (!number(o.frameTime, 0, 1, true, "a number of seconds above 0 and at most 1")) return r;
        } else if (a == "--duration") {
            if (!number(o.duration, 0, 1e7f, true, "a positive number of seconds")) return r;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--screenshot") {
            if (!text(o.screenshotPath)) return r;
        } else if (a == "--screenshot-at") {
            if (!number(o.screenshotAt, 0, 1e7f, false, "a number of seconds, 0 or more")) return r;
        } else if (a == "--summary") {
            if (!text(o.summaryPath)) return r;
        } else if (a == "--data-dir") {
            if (!text(o.dataDir)) return r;
        } else if (a == "--player-health") {
            if (!number(o.playerHealth, 0, 1e9f, true, "a positive number of hit points")) return r;
        } else if (a == "--give") {
            std::string v;
            if (!text(v)) return r;
            for (size_t from = 0; from <= v.size();) {
                const size_t comma = std::min(v.find(',', from), v.size());
                if (comma == from) {
                    r.error = "--give needs item names separated by single commas, got '" + v + "'";
                    return r;
                }
                o.give.push_back(v.substr(from, comma - from));
                from = comma + 1;
            }
        } else if (a == "--quiet") {
            o.quiet = true;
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
        } else if (a == "--dump-scene") {
            if (!text(o.dumpScenePath)) return r;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--stats") {
            o.showStats = true;
        } else {
            r.error = "unknown flag '" + a + "'";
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
    if (o.screenshotAt && o.duration && *o.screenshotAt > *o.duration) {
        r.error = "--screenshot-at is after the end given by --duration";
        return r;
    }
    return r;
}

}  // namespace rt
