/*
 * Turns the words of a command line into a RunOptions, or into a single message saying why they
 * were refused. ParseRunOptions walks the words once, passing each value through the small parsers
 * of the unnamed namespace, and checks combinations of flags only after the loop, so the order in
 * which flags are typed does not matter there. The number parsers test the text with IsPlainNumber
 * first and convert it with std::from_chars second, and they hand a result back only after the
 * range check. Two tables of flag names, one for replays and one for batches, are compared with
 * the set of flags that were typed. RunOptionsUsage is separate from the parsing and only builds
 * the help text.
 */
#include "runtime/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

namespace rt {

// The ranges and defaults are spelled out in this text and not built from the constants of
// RunOptions.h, so a changed limit has to be edited here as well, and again in the messages
// ParseRunOptions passes to its helpers.
std::string RunOptionsUsage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --scene NAME           start in scene NAME (an unknown name exits with status 2)\n"
           "  --seed N               fixed random seed, a whole number from 0 to 2^64-1 (default: 24301,\n"
           "                         the same every run; the summary shows it)\n"
           "  --headless             simulate only, draw nothing (ends after 60 s without --duration)\n"
           "  --offscreen            draw without a window (no display needed; ends after 10 s without\n"
           "                         --duration)\n"
           "  --frame-time S         every frame advances S seconds, 0.001 <= S <= 0.25 (default\n"
           "                         without a window: 1/60; in a window: the clock)\n"
           "  --duration S           quit after S seconds of game time, 0 < S <= 86400\n"
           "  --autopilot            an automatic player plays through the on-screen controls\n"
           "  --screenshot FILE.png  write the last frame (or the one at --screenshot-at) as PNG\n"
           "  --screenshot-at T      take the screenshot at game time T seconds, 0 <= T <= 86400\n"
           "  --summary FILE.json    write the run's figures as JSON when the program ends\n"
           "  --data-dir DIR         folder for the player's saved data\n"
           "  --player-health HP     testing aid: the player's maximum and current health are set to HP\n"
           "                         (0 < HP <= 1e9) each time a run scene loads\n"
           "  --give ITEM[,ITEM...]  testing aid: gives the catalogue's items by name at each run start, in\n"
           "                         order, after the starting items; a name given twice is raised a level\n"
           "                         (repeatable; an unknown name exits with status 2)\n"
           "  --max-enemies N        the run's live-enemy budget, 1 <= N <= 20000, instead of the scene's\n"
           "                         (2500 in the arena); a larger horde costs more time per frame\n"
           "  --quiet                no progress lines (runs without a window print one every 10 s)\n"
           "  --size WxH             window or off-screen size in pixels, each 16 to 16384 (default\n"
           "                         1280x720)\n"
           "  --no-vsync             do not wait for the display's refresh\n"
           "  --stats                show the frame-time readout (F3 toggles it)\n"
           "  --dump-scene FILE      write the running scene as JSON when the program ends\n"
           "  --record FILE          write the seed, the options, the player's stored data and every\n"
           "                         frame's input and frame time, for --replay\n"
           "  --replay FILE          play a recorded run back: its input instead of the live one, on a\n"
           "                         scratch copy of the recorded data (the stored record is left alone);\n"
           "                         the seed, the scene, the size, the frame times, the length and\n"
           "                         --player-health, --give, --max-enemies come from the file\n"
           "  --content DIR          the content folder (default: the installed one beside the program,\n"
           "                         else the source tree's content/)\n"
           "  --loadout NAME         starts the run with a loadout's items and offers only them at level-\n"
           "                         ups: NAME is a file loadouts/NAME.json of the content folder, or a\n"
           "                         catalogue item; with --batch a comma-separated list of them\n"
           "  --until-death          end the run when the player dies (the autopilot otherwise restarts)\n"
           "  --watch                reload the content when one of its files changes, as F5 does: the\n"
           "                         catalogue, tables and templates of what is created next; a broken\n"
           "                         edit is refused on screen and in the log, the old data kept\n"
           "  --batch N              balance batch: N headless autopilot runs per loadout (1 to 100000),\n"
           "                         each ending at the player's death or at --duration (default 300 s);\n"
           "                         prints a table (median, p10, p90 per loadout)\n"
           "  --seeds A..B           the batch's seeds, whole numbers, B - A + 1 = N (default 1..N)\n"
           "  --jobs K               batch runs side by side, 1 to 1024 (default: the machine's cores)\n"
           "  --csv FILE.csv         the batch's rows, one per run (default batch.csv)\n"
           "  --plot FILE.png        the batch's survival time and kills by loadout as box plots (gnuplot)\n"
           "  --export-exp FILE.csv  write the experience table (data/ExperienceTable.json of the content\n"
           "                         folder) as a CSV header and row, and exit\n"
           "  --help                 this text\n"
           "numbers: plain decimal text only (no spaces, no '+', no hexadecimal, no inf or nan)\n"
           "output files (--summary, --dump-scene, --screenshot, --record): a regular file or a new\n"
           "  name is written beside itself and renamed over, so it is either whole or untouched (an\n"
           "  existing file keeps its permissions); a symbolic link is followed and its target written\n"
           "  that way; a FIFO or a character device (/dev/stdout, /dev/null) is written to directly (a\n"
           "  FIFO needs a reader by then); a directory, a socket or a block device is refused, and so\n"
           "  is a path whose folder does not exist. Paths are checked before the run starts and every\n"
           "  failure is reported\n"
           "signals: SIGINT or SIGTERM end the run after the current frame, in every mode: the player's\n"
           "  record is saved and the output files are written as at a normal end; a second signal\n"
           "  stops the program at once\n"
           "exit status: 0 done, 1 the display, the start scene or an output file failed, 2 a bad\n"
           "  command line or replay file, 130 or 143 ended by SIGINT or SIGTERM\n";
}

namespace {

// The one grammar of numeric values: an optional '-', digits, an optional fraction and an optional
// exponent; `whole` allows digits only. Anything else (spaces, '+', hexadecimal, "inf") is refused.
bool IsPlainNumber(std::string_view s, bool whole) {
    // A direct comparison with '0' and '9' does not depend on the locale and, unlike std::isdigit,
    // needs no cast for a negative char.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // `digits` counts both sides of the point together, so ".5" and "5." pass while "." and "-"
    // fail for having none. With `whole` the sign, point and exponent steps are skipped, and the
    // final length test then refuses what they would have consumed: "1.5" stops at index 1 of 3.
    size_t i = 0, digits = 0;
    if (!whole && i < s.size() && s[i] == '-') ++i;
    for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
    if (!whole && i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigit(s[i]); ++i) ++digits;
    if (digits == 0) return false;
    if (!whole && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent = 0;
        for (; i < s.size() && isDigit(s[i]); ++i) ++exponent;
        // An exponent mark must be followed by at least one digit: "1e9" and "1e-3" pass, "1e" and
        // "1e+" do not.
        if (exponent == 0) return false;
    }
    // Leftover characters mean the text was not a number as a whole, so "60s" and "5 " are refused
    // here.
    return i == s.size();
}

// Reads a whole number in [low, high], both ends included. `out` keeps its old value on failure.
// Leading zeros are accepted, so "007" gives 7.
bool ParseWhole(std::string_view s, uint64_t low, uint64_t high, uint64_t& out) {
    // The grammar test also turns away the empty string, since it holds no digit.
    if (!IsPlainNumber(s, true)) return false;
    uint64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too large for 64 bits, such as 18446744073709551616, is reported by from_chars
    // through `ec`, so it is refused and does not wrap round to a small value.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < low || v > high) return false;
    out = v;
    return true;
}

// Two whole numbers in [low, high] around the first `separator` ("640x360", "1..50").
bool ParseWholePair(std::string_view s, std::string_view separator, uint64_t low, uint64_t high, uint64_t& a,
                    uint64_t& b) {
    // Only the first separator splits the text; a second one stays in the right half and fails
    // there. "640x360" gives 640 and 360, while "640x360x2" leaves "360x2", which is not all
    // digits. A missing half, as in "640x", is an empty string and fails too. `a` may already be
    // written when the second half fails, so callers must look at the result before using either
    // number.
    const size_t at = s.find(separator);
    return at != std::string_view::npos && ParseWhole(s.substr(0, at), low, high, a) &&
           ParseWhole(s.substr(at + separator.size()), low, high, b);
}

// A number in [low, high]; `aboveLow` refuses low itself.
bool ParseReal(std::string_view s, double low, double high, bool aboveLow, float& out) {
    // Needed before from_chars, which by itself would accept words such as "inf" and "nan".
    if (!IsPlainNumber(s, false)) return false;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    const auto f = static_cast<float>(v);
    // The range is tested on the double as typed, but the open lower end is tested on the float
    // that will be stored. With low = 0, "1e-50" is above 0 as a double and becomes 0 as a float,
    // so `f > low` refuses it; otherwise a duration or health of exactly 0 could get through.
    if (v < low || v > high || (aboveLow && !(f > low))) return false;
    out = f;
    return true;
}

// The flags a replay file decides: given with --replay they would make another run.
constexpr const char* kReplaySets[] = {"--seed",          "--frame-time", "--duration",   "--scene",
                                       "--player-health", "--size",       "--autopilot",  "--data-dir",
                                       "--give",          "--loadout",    "--max-enemies"};

// The flags a batch decides for its runs, or that would write one file from many runs.
constexpr const char* kBatchExcludes[] = {"--seed",      "--offscreen",   "--screenshot", "--screenshot-at",
                                          "--summary",   "--dump-scene",  "--record",     "--replay",
                                          "--autopilot", "--until-death", "--stats",      "--watch"};

// Names separated by single commas, appended to `out`; false for an empty name.
bool SplitNames(const std::string& v, std::vector<std::string>& out) {
    // The loop runs while `from <= v.size()`, not `<`, so that a trailing comma is noticed. For
    // "a,b" the names are cut at 0 and 2, then `from` becomes 4 and the loop ends. For "a," the
    // second pass starts at 2, the text's length, finds nothing before the end and returns false.
    // An empty text fails the same way on the first pass. Names ahead of the faulty place have
    // already been appended by then.
    for (size_t from = 0; from <= v.size();) {
        // The last name has no comma after it: find returns npos, which min replaces with the end
        // of the text.
        const size_t comma = std::min(v.find(',', from), v.size());
        if (comma == from) return false;
        out.push_back(v.substr(from, comma - from));
        from = comma + 1;
    }
    return true;
}

}  // namespace

// `args` must hold the arguments without the program's name, since the first word is already read
// as a flag. It returns at the first problem, with `error` set and `options` holding whatever was
// read up to there, so `error` has to be checked before the options are used. A flag with a single
// value that is given twice keeps the last one; the name lists grow instead.
ParseResult ParseRunOptions(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    bool offscreen = false, headless = false;
    // Records which flags were typed, because the options alone cannot tell: a typed value may
    // equal the default. Values are stepped over by `value` and so do not land here. The
    // transparent std::less<> lets the later lookups take a const char* without building a string.
    std::set<std::string, std::less<>> given;
    for (size_t i = 0; i < args.size(); ++i) {
        // `a` stays bound to the flag even after `value` moves `i` on, which is why the messages
        // below still name the flag and not its value.
        const std::string& a = args[i];
        given.insert(a);
        auto value = [&](std::string& out) {
            // A following word that starts with "--" counts as the next flag, so "--scene --quiet"
            // reports a missing value instead of taking "--quiet" as a scene name. A single '-' is
            // let through, and "-5" is then judged by the flag's own parser.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Returns false in every case, so that a helper can set the message and fail in one
        // `return refuse(...)`.
        auto refuse = [&](const std::string& v, const char* what) {
            r.error = a;
            r.error.append(" needs ").append(what).append(", got '").append(v).append("'");
            return false;
        };
        // `out` is assigned only after the value has passed, so an optional that is empty still
        // means that the flag was not given.
        auto number = [&](std::optional<float>& out, double low, double high, bool aboveLow,
                          const char* what) {
            std::string v;
            if (!value(v)) return false;
            float f = 0;
            if (!ParseReal(v, low, high, aboveLow, f)) return refuse(v, what);
            out = f;
            return true;
        };
        auto whole = [&](uint64_t low, uint64_t high, const char* what, uint64_t& out) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseWhole(v, low, high, out)) return refuse(v, what);
            return true;
        };
        // An empty word would look the same as an absent flag later on, since the path and name
        // options use the empty string for "not given"; it is therefore refused here.
        auto text = [&](std::string& out) {
            if (!value(out)) return false;
            if (out.empty()) {
                r.error = a + " needs a non-empty value";
                return false;
            }
            return true;
        };
        // Names separated by single commas (repeatable: each use adds to the list).
        auto names = [&](std::vector<std::string>& out, const char* what) {
            std::string v;
            if (!text(v)) return false;
            if (!SplitNames(v, out)) {
                r.error = a + " needs " + what + " separated by single commas, got '" + v + "'";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after the help flag, so a later mistake still sets `error`, and a
            // caller can receive `help` and `error` together.
            r.help = true;
        } else if (a == "--offscreen") {
            offscreen = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--scene") {
            if (!text(o.scene)) return r;
        } else if (a == "--seed") {
            uint64_t n = 0;
            // The range covers the whole type, so what remains to be refused is text that is not
            // all digits or that overflows.
            if (!whole(0, UINT64_MAX, "a whole number from 0 to 18446744073709551615", n)) return r;
            o.seed = n;
        } else if (a == "--frame-time") {
            if (!number(o.frameTime, kMinFrameTime, kMaxFrameTime, false,
                        "a number of seconds from 0.001 to 0.25"))
                return r;
        } else if (a == "--duration") {
            if (!number(o.duration, 0, kMaxRunSeconds, true, "a number of seconds above 0 and at most 86400"))
                return r;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--screenshot") {
            if (!text(o.screenshotPath)) return r;
        } else if (a == "--screenshot-at") {
            if (!number(o.screenshotAt, 0, kMaxRunSeconds, false, "a number of seconds from 0 to 86400"))
                return r;
        } else if (a == "--summary") {
            if (!text(o.summaryPath)) return r;
        } else if (a == "--data-dir") {
            if (!text(o.dataDir)) return r;
        } else if (a == "--player-health") {
            if (!number(o.playerHealth, 0, kMaxPlayerHealth, true,
                        "a number of hit points above 0 and at most 1e9"))
                return r;
        } else if (a == "--give") {
            if (!names(o.give, "item names")) return r;
        } else if (a == "--max-enemies") {
            uint64_t n = 0;
            if (!whole(1, kMaxLiveEnemyBudget, "a whole number of enemies from 1 to 20000", n)) return r;
            // The range check above keeps `n` at 20000 or less, so the conversion to int loses
            // nothing.
            o.maxEnemies = static_cast<int>(n);
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--size") {
            std::string v;
            // `value` is used here and not `text`: an empty word fails in ParseWholePair anyway,
            // and the message then shows the expected form.
            if (!value(v)) return r;
            uint64_t w = 0, h = 0;
            if (!ParseWholePair(v, "x", kMinSize, kMaxSize, w, h)) {
                refuse(v, "WIDTHxHEIGHT, each a whole number from 16 to 16384");
                return r;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            // Tells a typed "--size 1280x720" from the untouched default, which has the same
            // numbers.
            o.sizeGiven = true;
        } else if (a == "--dump-scene") {
            if (!text(o.dumpScenePath)) return r;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--stats") {
            o.showStats = true;
        } else if (a == "--record") {
            if (!text(o.recordPath)) return r;
        } else if (a == "--replay") {
            if (!text(o.replayPath)) return r;
        } else if (a == "--content") {
            if (!text(o.contentDir)) return r;
        } else if (a == "--loadout") {
            if (!names(o.loadouts, "names")) return r;
        } else if (a == "--until-death") {
            o.untilDeath = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--batch" || a == "--jobs") {
            std::string v;
            if (!value(v)) return r;
            // Both flags take a count from 1 and differ in the upper limit, the message and the
            // field that receives the number, all three picked by this flag.
            const bool batch = a == "--batch";
            uint64_t n = 0;
            if (!ParseWhole(v, 1, batch ? kMaxBatchRuns : kMaxJobs, n)) {
                refuse(v,
                       batch ? "a whole number of runs from 1 to 100000" : "a whole number from 1 to 1024");
                return r;
            }
            (batch ? o.batch : o.jobs) = static_cast<int>(n);
        } else if (a == "--seeds") {
            std::string v;
            if (!value(v)) return r;
            uint64_t from = 0, to = 0;
            // Refusing B < A here is what lets the batch check below subtract the two unsigned
            // numbers without wrapping. A equal to B is allowed and means one seed.
            if (!ParseWholePair(v, "..", 0, UINT64_MAX, from, to) || to < from) {
                refuse(v, "A..B, whole numbers with A <= B");
                return r;
            }
            o.seeds.emplace(from, to);
        } else if (a == "--csv") {
            if (!text(o.csvPath)) return r;
        } else if (a == "--plot") {
            if (!text(o.plotPath)) return r;
        } else if (a == "--export-exp") {
            if (!text(o.exportExpPath)) return r;
        } else {
            // Words are compared whole, so "--seed=5" ends up here, and so does a stray word such
            // as the "yes" in "--quiet yes".
            r.error = "unknown flag '" + a + "'";
            return r;
        }
    }
    // From here on the checks concern combinations, which can only be judged once all the words
    // have been read.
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
    // Equal times are allowed: a screenshot at 10 with a duration of 10 passes, one at 10.5 does
    // not. Only a duration that was typed is compared.
    if (o.screenshotAt && o.duration && *o.screenshotAt > *o.duration) {
        r.error = "--screenshot-at is after the end given by --duration";
        return r;
    }
    if (!o.exportExpPath.empty() && (o.batch || !o.replayPath.empty())) {
        r.error = std::string("--export-exp cannot be given with ") + (o.batch ? "--batch" : "--replay");
        return r;
    }
    if (o.batch) {
        // Looks at the typed flags and not at the option values, so naming an excluded flag is
        // enough to be refused. --headless is not in the table and may be given with --batch, as
        // it agrees with how the batch runs.
        for (const char* flag : kBatchExcludes) {
            if (given.count(flag) != 0) {
                r.error = std::string(flag) +
                          " cannot be given with --batch: every batch run is headless and "
                          "the batch writes its own files";
                return r;
            }
        }
        // Compares B - A with N - 1 instead of B - A + 1 with N, because the full range
        // 0..18446744073709551615 would make the sum wrap to 0. For --batch 50 and --seeds 1..50
        // both sides are 49. `*o.batch` is at least 1, so N - 1 is not negative before the cast.
        if (o.seeds && o.seeds->second - o.seeds->first != static_cast<uint64_t>(*o.batch - 1)) {
            r.error = "--seeds " + std::to_string(o.seeds->first) + ".." + std::to_string(o.seeds->second) +
                      " does not hold the " + std::to_string(*o.batch) + " seeds --batch asks for";
            return r;
        }
        // The default name is filled in only for a batch; outside one `csvPath` stays empty.
        if (o.csvPath.empty()) o.csvPath = "batch.csv";
    } else {
        // These flags have a meaning only inside a batch, so they are refused with a message and
        // not silently ignored.
        for (const char* flag : {"--seeds", "--jobs", "--csv", "--plot"}) {
            if (given.count(flag) != 0) {
                r.error = std::string(flag) + " needs --batch N";
                return r;
            }
        }
        // Counts the names collected over all uses of the flag, so "--loadout A --loadout B" is
        // refused just like "--loadout A,B".
        if (o.loadouts.size() > 1) {
            r.error = "--loadout takes one name without --batch, got " + std::to_string(o.loadouts.size());
            return r;
        }
    }
    // The recorded header, as ReplayFile.h describes it, has no field for a loadout, so a run
    // started with one could not be repeated from its file. Adding such a field would have to come
    // before lifting this check.
    if (!o.recordPath.empty() && !o.loadouts.empty()) {
        r.error = "--loadout cannot be recorded: a replay could not give it back";
        return r;
    }
    if (!o.replayPath.empty()) {
        // The table has to follow what the recording supplies: an option that a replay newly takes
        // from its file belongs there too, or a typed value could compete with the recorded one.
        for (const char* flag : kReplaySets) {
            if (given.count(flag) != 0) {
                r.error = std::string(flag) + " cannot be given with --replay: the replay file sets it";
                return r;
            }
        }
    }
    return r;
}

}  // namespace rt
