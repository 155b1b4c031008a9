#include "app/options.h"

#include <charconv>
#include <cmath>

namespace coachline {
namespace {

bool parseUnsigned(const std::string& text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool parseSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}

} // namespace

std::string usage() {
    return R"(usage: coachline [options]

  --headless          run without window, graphics or sound, on a clock of exactly 1/60 s a frame
  --assets DIR        read scenes, prefabs, pictures and sounds from DIR instead of the game's own
  --data-dir DIR      keep preferences, the log and analytics in DIR
  --seed N            make every random draw repeatable
  --start M,L,B       open level L (1-11) of mode M (1 day, 2 night, 3 racing) with bus B (1-6)
  --script FILE       run an automation script; exits non-zero at the first failed step
  --seconds N         stop after N seconds (mostly for --headless runs)
  --offline           behave as if there were no network
  --autopilot         drive the bus along the level's route by itself
  --check-scenes      load every scene and prefab, print every problem, exit 1 if there are any
  --dump-prefs        print every stored preference as key=value, sorted by key, and exit
  --help              show this text and the script steps

Script steps, one a line ('#' starts a comment; quote paths or texts that hold spaces):
  wait SECONDS                 let the game run
  click PATH                   click the active, interactable button at that object path
  press KEY | release KEY      press or release a key (left, right, up, down, space, h, l, b, escape, ...)
  hold KEY SECONDS             press a key, let the game run, release it
  expect-active PATH           the object is active in the hierarchy
  expect-inactive PATH         the object exists and is not active in the hierarchy
  expect-text PATH TEXT        the text label on that object shows exactly TEXT
  expect-pref KEY VALUE        the stored preference has this value
  expect-log TEXT              this exact line has been written to the console
  call TYPE.METHOD [ARG]       run a bindable method on the first active component of that type
  expect-field TYPE.FIELD VALUE  a field of the first active component of that type has this value
  ad close | ad watch          close the full-screen ad on screen, or watch it to the end
  screenshot FILE              save a picture of the window (not with --headless)
  quit                         stop the game; the script passes
)";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--check-scenes") o.checkScenes = true;
        else if (a == "--dump-prefs") o.dumpPrefs = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--assets") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.assets = *v;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--seed") {
            auto v = value("a whole number");
            if (!v) return std::nullopt;
            uint64_t seed = 0;
            if (!parseUnsigned(*v, seed)) {
                error = "--seed needs a whole number, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--start") {
            auto v = value("MODE,LEVEL,BUS");
            if (!v) return std::nullopt;
            o.start = *v;
        } else if (a == "--script") {
            auto v = value("a script file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--seconds") {
            auto v = value("a number of seconds");
            if (!v) return std::nullopt;
            double s = 0;
            if (!parseSeconds(*v, s)) {
                error = "--seconds needs a number of seconds, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace coachline
