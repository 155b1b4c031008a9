/*
 * Turns the argument list into an Options value in one pass from left to right, and builds the
 * help text. Parsing stops at the first bad argument, with `error` set and no options returned. An
 * option given twice keeps its last value. Numbers go through strict readers that must use up the
 * whole text.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

#include "app/automation.h"
#include "engine/core/printable.h"

namespace coachline {
namespace {

// from_chars takes no sign or leading space for an unsigned type and reports overflow through ec.
// It stops quietly at the first foreign character, so "12x" is refused only because `end` falls
// short of the text's end.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

bool parseDecimal(std::string_view text, double& out) {
    size_t i = text.starts_with('-') ? 1 : 0;
    size_t digits = 0, dots = 0;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] == '.') ++dots;
        else if (text[k] >= '0' && text[k] <= '9') ++digits;
        else return false;
    }
    // The digit count must be tested first: for "" and "-" there is no character at text[i], and
    // this test returns before it is read. The rest refuses "1.2.3", ".5", "-.5" and "5.".
    if (digits == 0 || dots > 1 || text[i] == '.' || text.back() == '.') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    // Digits alone can still be too large for a double; from_chars then reports it in ec.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

std::string usage() {
    // The range 0.6 to 1 is written here, in the check in parseOptions and in its messages; change
    // them together.
    return R"(usage: coachline [options]

  --headless          run without window, graphics or sound, on a clock of exactly 1/60 s a frame
  --assets DIR        read scenes, prefabs, pictures and sounds from DIR instead of the game's own
  --data-dir DIR      keep preferences, the log and analytics in DIR
  --seed N            make every random draw repeatable
  --start M,L,B       open level L (1-11) of mode M (1 day, 2 night, 3 racing) with bus B (1-6)
  --script FILE       run an automation script; exits non-zero at the first failed step
  --seconds N         stop after N seconds (a decimal number, mostly for --headless runs)
  --offline           behave as if there were no network
  --autopilot         drive the bus along the level's route by itself
  --render-scale S    draw the 3D view at S (0.6 to 1) of the window's resolution for this run, the
                      UI always at full; "auto" (the default) leaves it to the graphics setting,
                      whose AUTO lowers it while frames miss 60 per second
  --check-scenes      load every scene and prefab, print every problem, exit 1 if there are any
  --dump-prefs        print every stored preference as key=value, sorted by key, and exit
                      (exit 1 with the reason when the store cannot be read)
  --help              show this text and the script steps

)" + scriptHelp();
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // A following "--" word counts as a missing value, but a single dash passes, so "--seconds
        // -1" gets as far as its range check. `a` still names the option after i has moved, which
        // the messages rely on.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = engine::printable(a) + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        // an empty name would quietly mean the default folder or no file at all
        auto path = [&](const char* what) -> const std::string* {
            const std::string* v = value(what);
            if (v && v->empty()) {
                error = engine::printable(a) + " needs " + what + ", not an empty name";
                return nullptr;
            }
            return v;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--check-scenes") o.checkScenes = true;
        else if (a == "--dump-prefs") o.dumpPrefs = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--assets") {
            auto v = path("a folder");
            if (!v) return std::nullopt;
            o.assets = *v;
        } else if (a == "--data-dir") {
            auto v = path("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--seed") {
            auto v = value("a whole number");
            if (!v) return std::nullopt;
            uint64_t seed = 0;
            if (!parseUnsigned(*v, seed)) {
                error = "--seed needs a whole number, not \"" + engine::printable(*v) + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--start") {
            auto v = value("MODE,LEVEL,BUS");
            if (!v) return std::nullopt;
            // Kept as raw text; the mode, level and bus in it are not checked here.
            o.start = *v;
        } else if (a == "--script") {
            auto v = path("a script file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--render-scale") {
            auto v = value("auto or a number from 0.6 to 1");
            if (!v) return std::nullopt;
            double scale = 0;
            if (*v == "auto") {
                // Clears a number from an earlier --render-scale, so the last one given wins.
                o.renderScale.reset();
            } else if (parseDecimal(*v, scale) && scale >= 0.6 && scale <= 1) {
                o.renderScale = static_cast<float>(scale);
            } else {
                error = "--render-scale needs auto or a number from 0.6 to 1, not \"" + engine::printable(*v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            auto v = value("a number of seconds");
            if (!v) return std::nullopt;
            double s = 0;
            // parseDecimal accepts a minus, so negatives are refused here. Zero is allowed and
            // differs from leaving the option out, which keeps `seconds` empty.
            if (!parseDecimal(*v, s) || s < 0) {
                error = "--seconds needs a number of seconds, not \"" + engine::printable(*v) + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else {
            error = "unknown option \"" + engine::printable(a) + "\" (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace coachline
