/*
 * Turns a text script into checked steps and plays them against the running game. One verb table
 * serves both halves: parsing uses a row's argument specs and optional check, playing uses its run
 * function, and the help text is printed from the same rows. loadScript reads a file and hands it
 * to parseScript, which splits each line, finds the verb and checks its arguments. ScriptRunner
 * later looks the verb up again and runs it through a StepRun, which carries back an error, a
 * wait, a key to release or a quit.
 */
#include "app/automation.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "app/options.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/printable.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"

namespace coachline {
namespace {

// A script is a few hundred short lines; anything far larger is not a script, and reading it
// whole would only hold the game up.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;
// The longest step a person writes is a path and a label text; a longer line is a mistake.
constexpr size_t kMaxLineBytes = 4096;

// How a step's argument is split off the line and checked.
enum class Arg {
    Word,    // one word or "quoted words"
    Key,     // a key name the window can report
    Seconds, // a number of seconds, 0 or more
    Member,  // TYPE.MEMBER
    Choice,  // one of the words of the argument's name, "close|watch"
    Text,    // the rest of the line (last argument only)
};

struct ArgSpec {
    // For Choice the name is also data: checkArg splits it at each '|' to get the accepted words.
    const char* name; // as --help shows it
    Arg kind;
    // An optional argument has to come last, because parseArgs stops reading specs at the first
    // optional one that is absent.
    bool optional = false;
};

// What a step's action works with and asks of the runner.
struct StepRun {
    engine::Runtime& runtime;
    const std::vector<std::string>& args;
    ScriptRunner::Hooks& hooks;
    const engine::ConsoleCapture& console;
    // Only the reason; advance puts the file, line and step in front of it.
    std::string error;
    // Below 0 means no wait, and the next step then runs in the same advance call.
    double wait = -1;    // seconds of game time to let pass after the step
    // Has to come with a wait of 0 or more, since advance releases the key only in the branch that
    // ends a wait.
    std::string heldKey; // released once that wait is over
    bool quit = false;

    // An absent optional argument reads as empty text, so expect-text with only a path expects an
    // empty label. The fallback is static because a reference to it is returned.
    const std::string& arg(size_t i) const {
        static const std::string none;
        return i < args.size() ? args[i] : none;
    }
    // Returns false so that a step can record its reason and stop in one statement.
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

// One script verb: its arguments, what is checked once they are split, and what it does.
struct ScriptVerb {
    const char* name;
    std::vector<ArgSpec> args;
    const char* help;
    // Called by parseArgs after the arguments have passed checkArg one by one, for rules that need
    // the whole step.
    bool (*check)(const ScriptStep& step, std::string& error); // may be null
    // Called by ScriptRunner::advance; false fails the whole script. It is a plain function
    // pointer, so the lambdas in the table cannot capture anything.
    bool (*run)(StepRun& step);
};

// The parse result is not tested, because checkArg has already refused text that is not a number
// of 0 or more.
double seconds(const std::string& text) {
    double s = 0;
    parseDecimal(text, s);
    return s;
}

// The expected value b sets the tolerance: 1e-4 absolute up to a size of 1, relative above it.
// Expecting 0.5 accepts 0.50005, and expecting 50 accepts anything within 0.005. A float that
// cannot hold 0.1 exactly still matches a typed 0.1.
bool numbersEqual(double a, double b) { return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b)); }

// Splits at the first dot, so A.b.c gives type A and member b.c. Text with no dot, or with nothing
// on one side of the first dot or after it, is refused and leaves both outputs untouched.
bool splitMember(const std::string& text, std::string& type, std::string& member) {
    size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    type = text.substr(0, dot);
    member = text.substr(dot + 1);
    return true;
}

std::string inQuotes(std::string_view text) {
    // appended piece by piece: g++ 12 -O3 takes "literal" + std::string for an overlapping copy
    std::string quoted = "\"";
    quoted.append(engine::printable(text)).append("\"");
    return quoted;
}

// A null result has already recorded the error, so the caller only has to return false.
engine::GameObject* findObject(StepRun& s, const std::string& path) {
    engine::GameObject* o = s.runtime.findObject(path);
    if (!o) s.fail("no object at that path");
    return o;
}

// The first component of a registered type on an object active in the hierarchy.
engine::Component* firstActive(engine::Runtime& rt, const engine::ComponentType& type) {
    // The order decides which component wins when several match: scenes as loaded, then objects,
    // then the components on one object.
    for (engine::Scene* s : rt.loadedScenes())
        for (auto& o : s->objects()) {
            // An object waiting to be destroyed is passed over even while it is still active.
            if (!o->activeInHierarchy() || o->destroyPending()) continue;
            for (auto& c : o->components())
                if (type.isInstance(c.get())) return c.get();
        }
    return nullptr;
}

// Text form of a field, for failure messages and for the kinds valueMatches compares as text. An
// enum shows as its number and a list as its size, so a list of three items is expected as 3.
std::string formatValue(const engine::FieldType& t, void* v) {
    std::ostringstream out;
    switch (t.kind) {
        case engine::FieldKind::Int: out << *static_cast<int*>(v); break;
        case engine::FieldKind::Float: out << *static_cast<float*>(v); break;
        case engine::FieldKind::Bool: out << (*static_cast<bool*>(v) ? "true" : "false"); break;
        case engine::FieldKind::String: out << *static_cast<std::string*>(v); break;
        case engine::FieldKind::Enum: out << t.getInt(v); break;
        case engine::FieldKind::List: out << t.size(v); break;
        case engine::FieldKind::ObjectRef:
        case engine::FieldKind::ComponentRef: {
            engine::Object* o = t.getRef(v);
            // A reference to an object that is no longer alive reads as none, the same as a null
            // one.
            out << (o && o->lifetime()->alive ? "set" : "none");
            break;
        }
        default: out << "(" << engine::describe(t) << ")"; break;
    }
    return out.str();
}

// Numbers are compared by value within numbersEqual's tolerance, and an expected text that is not
// a number fails for those kinds. A bool takes true or 1, false or 0. Other kinds must equal
// formatValue's text exactly.
bool valueMatches(const engine::FieldType& t, void* v, const std::string& expected) {
    double number = 0;
    switch (t.kind) {
        case engine::FieldKind::Int:
            return parseDecimal(expected, number) && numbersEqual(*static_cast<int*>(v), number);
        case engine::FieldKind::Float:
            return parseDecimal(expected, number) && numbersEqual(*static_cast<float*>(v), number);
        case engine::FieldKind::Enum: return parseDecimal(expected, number) && numbersEqual(double(t.getInt(v)), number);
        case engine::FieldKind::Bool: {
            bool b = *static_cast<bool*>(v);
            return (b && (expected == "true" || expected == "1")) || (!b && (expected == "false" || expected == "0"));
        }
        default: return formatValue(t, v) == expected;
    }
}

// The registered type a TYPE.MEMBER argument names; null with `error` when there is none.
const engine::ComponentType* memberType(const std::string& text, std::string& member, std::string& error) {
    std::string typeName;
    // The split result is ignored because checkArg has already refused a TYPE.MEMBER that does not
    // split.
    splitMember(text, typeName, member);
    const engine::ComponentType* type = engine::ComponentRegistry::instance().find(typeName);
    if (!type) error = "no component type " + engine::printable(typeName);
    return type;
}

// Runs while parsing, so an unknown field is reported with its line before any step is played. The
// expected value is not looked at until the step runs.
bool checkField(const ScriptStep& step, std::string& error) {
    std::string field;
    const engine::ComponentType* type = memberType(step.args[0], field, error);
    if (!type) return false;
    // The comma operator sets the error and then yields false; other parse errors below use the
    // same form.
    if (!type->field(field)) return (error = type->name + " has no field " + engine::printable(field), false);
    return true;
}

// Matches the argument to what the method takes, so that runMember can convert it without testing
// again. An absent argument counts as empty text, which a String method accepts and a Bool or
// Object method refuses. Whether an object path leads anywhere is settled only when the step runs.
bool checkCall(const ScriptStep& step, std::string& error) {
    std::string method;
    const engine::ComponentType* type = memberType(step.args[0], method, error);
    if (!type) return false;
    const engine::MethodInfo* m = type->method(method);
    if (!m) return (error = type->name + " has no bindable method " + engine::printable(method), false);
    // Kept apart from the text so that a method without an argument refuses even a quoted empty
    // one.
    const bool given = step.args.size() > 1;
    const std::string text = given ? step.args[1] : "";
    double number = 0;
    switch (m->arg) {
        case engine::ArgKind::None:
            if (given) return (error = method + " takes no argument", false);
            return true;
        case engine::ArgKind::Int:
        case engine::ArgKind::Float:
            if (!parseDecimal(text, number)) return (error = method + " needs a number, not " + inQuotes(text), false);
            return true;
        case engine::ArgKind::Bool:
            if (text != "true" && text != "false") return (error = method + " needs true or false, not " + inQuotes(text), false);
            return true;
        case engine::ArgKind::Object:
            if (text.empty()) return (error = method + " needs an object path", false);
            return true;
        case engine::ArgKind::String: return true;
    }
    return true;
}

bool runClick(StepRun& s) {
    engine::GameObject* o = findObject(s, s.arg(0));
    if (!o) return false;
    if (!o->activeInHierarchy()) return s.fail("the object is not active");
    auto* button = o->getComponent<engine::Button>();
    if (!button) return s.fail("the object has no button");
    if (!button->acceptsInput()) return s.fail("the button is not interactable");
    // as in the window: nothing under a full-screen ad can be pressed
    if (engine::ads::AdsSdk::of(s.runtime).network().fullScreenAd())
        return s.fail("a full-screen ad covers the game's buttons (ad close first)");
    // Clicks the button itself with no pointer position involved, so the ad test above has to
    // stand in for the UI block that handleAdInput sets.
    button->click();
    return true;
}

// A path that leads to no object fails for both verbs, so expect-inactive cannot pass on a
// misspelt path.
bool runExpectActive(StepRun& s, bool want) {
    engine::GameObject* o = findObject(s, s.arg(0));
    if (!o) return false;
    if (o->activeInHierarchy() != want) return s.fail(want ? "the object is inactive" : "the object is active");
    return true;
}

bool runExpectText(StepRun& s) {
    engine::GameObject* o = findObject(s, s.arg(0));
    if (!o) return false;
    auto* text = o->getComponent<engine::Text>();
    if (!text) return s.fail("the object has no text label");
    if (text->text() != s.arg(1)) return s.fail("the label shows " + inQuotes(text->text()));
    return true;
}

bool runExpectState(StepRun& s) {
    engine::GameObject* o = findObject(s, s.arg(0));
    if (!o) return false;
    auto* animator = o->getComponent<engine::Animator>();
    if (!animator) return s.fail("the object has no animator");
    if (animator->currentState() != s.arg(1)) return s.fail("the animator is in state " + inQuotes(animator->currentState()));
    return true;
}

// Clips are named by their file name without the folder or extension ("announcemeent").
int timesPlayed(StepRun& s, const std::string& clip) {
    // The count comes from the silent backend's record of played clips; -1 keeps the lack of a
    // record apart from a clip that has played 0 times.
    auto* silent = s.runtime.service<engine::AudioSystem>().silent();
    if (!silent) return -1;
    int n = 0;
    // Each comparison adds 0 or 1. A clip stored as Sounds/horn.wav counts for horn, and upper and
    // lower case have to match.
    for (const auto& played : silent->played())
        n += std::filesystem::path(played.clip).stem().string() == clip;
    return n;
}

bool runExpectPlayed(StepRun& s) {
    int n = timesPlayed(s, s.arg(0));
    if (n < 0) return s.fail("sounds are only recorded without a sound device (--headless)");
    // Compared as text, so the number has to be written plainly: 2 matches two plays, while 02 or
    // 2.0 does not.
    if (std::to_string(n) != s.arg(1)) return s.fail("it has played " + std::to_string(n) + " times");
    return true;
}

// A key that is not stored fails with its own message, so it is not mistaken for a key holding an
// empty value.
bool runExpectPref(StepRun& s) {
    auto value = engine::Prefs::valueText(s.arg(0));
    if (!value) return s.fail("no such key is stored");
    if (*value != s.arg(1)) return s.fail("the stored value is " + engine::printable(*value));
    return true;
}

// Shared by call and expect-field. The names are looked up again because a ScriptStep keeps only
// the text, and the component is searched for now because scenes and active objects change while
// the script runs.
bool runMember(StepRun& s, bool call) {
    std::string member;
    const engine::ComponentType* type = memberType(s.arg(0), member, s.error);
    if (!type) return false;
    engine::Component* c = firstActive(s.runtime, *type);
    if (!c) return s.fail("no active " + type->name + " in the loaded scenes");
    if (!call) {
        const engine::FieldInfo* f = type->field(member);
        if (!f) return s.fail(type->name + " has no field " + engine::printable(member));
        // Points into the live component, so the value compared is the one at this moment.
        void* value = f->address(*c);
        if (!valueMatches(*f->type, value, s.arg(1)))
            return s.fail("the field is " + engine::printable(formatValue(*f->type, value)));
        return true;
    }
    const engine::MethodInfo* m = type->method(member);
    if (!m) return s.fail(type->name + " has no bindable method " + engine::printable(member));
    engine::ActionArg arg;
    arg.kind = m->arg;
    const std::string& text = s.arg(1);
    double number = 0;
    switch (m->arg) {
        case engine::ArgKind::None: break;
        case engine::ArgKind::Int:
        case engine::ArgKind::Float:
            parseDecimal(text, number);
            // Both forms are filled for either number kind. The cast drops the fraction: 2.7 gives
            // i = 2 and f = 2.7.
            arg.i = static_cast<int64_t>(number);
            arg.f = number;
            break;
        case engine::ArgKind::Bool: arg.b = text == "true"; break;
        case engine::ArgKind::String: arg.s = text; break;
        case engine::ArgKind::Object: {
            engine::GameObject* o = findObject(s, text);
            // findObject has set the error, and the method is not invoked.
            if (!o) return false;
            arg.object = o;
            break;
        }
    }
    m->invoke(*c, arg);
    return true;
}

bool runAd(StepRun& s) {
    // Anything but close means watch here, since checkArg lets only those two words through.
    auto& hook = s.arg(0) == "close" ? s.hooks.closeAd : s.hooks.watchAd;
    if (!hook) return s.fail("there is no ad layer in this build");
    // The hook writes its own reason into the step's error, which advance reports when the hook
    // returns false.
    return hook(s.error);
}

bool runScreenshot(StepRun& s) {
    if (!s.hooks.screenshot) return s.fail("screenshots need a window (run without --headless)");
    return s.hooks.screenshot(s.arg(0), s.error);
}

// A tap lasts one frame of the headless clock; the window's frames are about as long.
constexpr double kOneFrame = 1.0 / 60;

// Every step a script can take, in the order --help lists them. A new verb is one row.
const std::vector<ScriptVerb>& verbs() {
    // Built on the first call and kept until the program ends, so findVerb can hand out pointers
    // into it.
    static const std::vector<ScriptVerb> table{
        {"wait", {{"SECONDS", Arg::Seconds}}, "let the game run", nullptr,
         [](StepRun& s) {
             s.wait = seconds(s.arg(0));
             return true;
         }},
        {"click", {{"PATH", Arg::Word}}, "click the active, interactable button at that object path", nullptr, runClick},
        {"press", {{"KEY", Arg::Key}}, "press a key and keep it down", nullptr,
         [](StepRun& s) {
             // Sets no wait and no held key, so the key stays down while later steps run, until a
             // release step or the end of a hold or key step for the same key.
             engine::Input::of(s.runtime).pressKey(s.arg(0));
             return true;
         }},
        {"release", {{"KEY", Arg::Key}}, "let go of a key", nullptr,
         [](StepRun& s) {
             engine::Input::of(s.runtime).releaseKey(s.arg(0));
             return true;
         }},
        {"hold", {{"KEY", Arg::Key}, {"SECONDS", Arg::Seconds}}, "press a key, let the game run, release it", nullptr,
         [](StepRun& s) {
             engine::Input::of(s.runtime).pressKey(s.arg(0));
             // advance lets go of this key when the wait is over. No other step runs in the
             // meantime, so doing something while a key is down takes press and release instead.
             s.heldKey = s.arg(0);
             s.wait = seconds(s.arg(1));
             return true;
         }},
        {"key", {{"KEY", Arg::Key}}, "tap a key: down for one frame, then up (menus: return, escape, arrows)", nullptr,
         [](StepRun& s) {
             engine::Input::of(s.runtime).pressKey(s.arg(0));
             s.heldKey = s.arg(0);
             // Without a wait the press and the release would fall into one advance call, with no
             // frame between them in which the game could see the key down.
             s.wait = kOneFrame;
             return true;
         }},
        {"expect-active", {{"PATH", Arg::Word}}, "the object is active in the hierarchy", nullptr,
         [](StepRun& s) { return runExpectActive(s, true); }},
        {"expect-inactive", {{"PATH", Arg::Word}}, "the object exists and is not active in the hierarchy", nullptr,
         [](StepRun& s) { return runExpectActive(s, false); }},
        {"expect-text", {{"PATH", Arg::Word}, {"TEXT", Arg::Text, true}},
         "the text label on that object shows exactly TEXT (nothing: an empty label)", nullptr, runExpectText},
        {"expect-pref", {{"KEY", Arg::Word}, {"VALUE", Arg::Text}}, "the stored preference has this value", nullptr,
         runExpectPref},
        {"expect-state", {{"PATH", Arg::Word}, {"STATE", Arg::Text}}, "the animator on that object is in this state",
         nullptr, runExpectState},
        {"expect-played", {{"CLIP", Arg::Word}, {"TIMES", Arg::Text}},
         "the sound clip of that file name has played this many times (--headless)", nullptr, runExpectPlayed},
        {"expect-log", {{"TEXT", Arg::Text}}, "this exact line has been written to the console", nullptr,
         [](StepRun& s) { return s.console.contains(s.arg(0)) || s.fail("no such line has been written"); }},
        {"call", {{"TYPE.METHOD", Arg::Member}, {"ARG", Arg::Text, true}},
         "run a bindable method on the first active component of that type", checkCall,
         [](StepRun& s) { return runMember(s, true); }},
        {"expect-field", {{"TYPE.FIELD", Arg::Member}, {"VALUE", Arg::Text}},
         "a field of the first active component of that type has this value", checkField,
         [](StepRun& s) { return runMember(s, false); }},
        {"ad", {{"close|watch", Arg::Choice}}, "close the full-screen ad on screen, or watch it to the end", nullptr,
         runAd},
        {"screenshot", {{"FILE", Arg::Word}}, "save a picture of the window (not with --headless)", nullptr,
         runScreenshot},
        {"quit", {}, "stop the game; the script passes", nullptr, [](StepRun& s) {
             s.quit = true;
             return true;
         }},
    };
    return table;
}

const ScriptVerb* findVerb(std::string_view name) {
    for (const ScriptVerb& v : verbs())
        if (name == v.name) return &v;
    return nullptr;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void skipBlanks(std::string_view& rest) {
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
}

// Splits one word, or one "quoted text" (\" and \\ inside stand for " and \), off the front of
// `rest`. False at the end of the line, or with `error` when a quote is not closed.
bool nextToken(std::string_view& rest, std::string& token, std::string& error) {
    skipBlanks(rest);
    if (rest.empty()) return false;
    token.clear();
    // A quote has a meaning only as the first character; further inside a plain word it is kept as
    // typed.
    if (rest.front() != '"') {
        size_t end = 0;
        while (end < rest.size() && !isBlank(rest[end])) ++end;
        token = rest.substr(0, end);
        rest.remove_prefix(end);
        return true;
    }
    for (size_t i = 1; i < rest.size(); ++i) {
        // A backslash before any other character stays in the text, so a\b inside quotes remains
        // a\b. Stepping i past the pair keeps an escaped quote from ending the argument.
        if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
            token += rest[++i];
        } else if (rest[i] == '"') {
            rest.remove_prefix(i + 1);
            // Refuses text stuck to a closing quote, which would otherwise become a separate
            // argument with no space before it.
            if (!rest.empty() && !isBlank(rest.front())) {
                error = "a quoted argument must end at its closing quote";
                return false;
            }
            return true;
        } else {
            token += rest[i];
        }
    }
    error = "a quote is not closed";
    return false;
}

std::string usageOf(const ScriptVerb& v) {
    std::string usage = v.name;
    for (const ArgSpec& a : v.args) usage += a.optional ? std::string(" [") + a.name + "]" : std::string(" ") + a.name;
    return usage;
}

// Checks one argument by its kind; false with `error` naming what is wrong.
bool checkArg(const ScriptVerb& v, const ArgSpec& spec, const std::string& value, std::string& error) {
    double number = 0;
    std::string type, member;
    switch (spec.kind) {
        case Arg::Word:
        case Arg::Text:
            // A quoted empty argument gets this far. A Word refuses it, while a Text accepts it,
            // so that a script can expect an empty label or stored value.
            if (value.empty() && !spec.optional && spec.kind == Arg::Word)
                return (error = std::string(v.name) + " needs a " + spec.name + ", not an empty text", false);
            return true;
        case Arg::Key:
            if (!engine::Input::isKeyName(value))
                return (error = "unknown key " + inQuotes(value) + " (keys: " + engine::Input::keyNamesHelp() + ")", false);
            return true;
        case Arg::Seconds:
            if (!parseDecimal(value, number) || number < 0)
                return (error = std::string(v.name) + " needs a number of seconds, not " + inQuotes(value), false);
            return true;
        case Arg::Member:
            if (!splitMember(value, type, member))
                return (error = std::string(v.name) + " needs " + spec.name + ", not " + inQuotes(value), false);
            return true;
        case Arg::Choice: {
            std::string_view choices = spec.name;
            // Takes the words off one at a time: close|watch is compared first as close, then as
            // watch. When no bar is left, substr gives the whole rest and remove_prefix empties
            // it, which ends the loop.
            while (!choices.empty()) {
                size_t bar = choices.find('|');
                if (choices.substr(0, bar) == value) return true;
                choices.remove_prefix(bar == std::string_view::npos ? choices.size() : bar + 1);
            }
            std::string words = spec.name;
            for (size_t bar; (bar = words.find('|')) != std::string::npos;) words.replace(bar, 1, " or ");
            return (error = std::string(v.name) + " takes " + words + ", not " + inQuotes(value), false);
        }
    }
    return true;
}

// Splits and checks the arguments of one step.
bool parseArgs(const ScriptVerb& v, std::string_view rest, ScriptStep& step, std::string& error) {
    for (const ArgSpec& spec : v.args) {
        skipBlanks(rest);
        if (rest.empty()) {
            if (spec.optional) break;
            // Cuts the verb and the space after it off the usage, so click without an argument
            // reports that click needs PATH.
            return (error = std::string(v.name) + " needs " + usageOf(v).substr(std::string_view(v.name).size() + 1) +
                            " (see --help)",
                    false);
        }
        std::string value;
        // A Text that starts with a quote goes through nextToken instead, so further words after
        // its closing quote are refused as too many arguments.
        if (spec.kind == Arg::Text && rest.front() != '"') {
            // an unquoted text runs to the end of the line, as typed
            if (isBlank(rest.back()))
                return (error = "the text ends in spaces or tabs: quote it to keep them, or remove them", false);
            value = rest;
            rest = {};
        } else if (!nextToken(rest, value, error)) {
            return false;
        }
        if (!checkArg(v, spec, value, error)) return false;
        step.args.push_back(std::move(value));
    }
    skipBlanks(rest);
    if (!rest.empty()) return (error = std::string("too many arguments for ") + v.name, false);
    return !v.check || v.check(step, error);
}

} // namespace

// Stops at the first bad line and returns no steps at all, so a script is never half accepted.
// Blank and comment lines still count towards the line number. A text without any step gives an
// empty list, which the runner passes at once.
std::optional<std::vector<ScriptStep>> parseScript(const std::string& text, const std::string& file, std::string& error) {
    std::vector<ScriptStep> steps;
    std::string_view all = text;
    int lineNo = 0;
    while (!all.empty()) {
        ++lineNo;
        size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        // A last line without a newline is taken whole, and a newline at the very end does not
        // start another line.
        all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        auto fail = [&](const std::string& what) {
            error = engine::printable(file) + " line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        if (line.size() > kMaxLineBytes)
            return fail("the line is " + std::to_string(line.size()) + " bytes long; a step fits in " +
                        std::to_string(kMaxLineBytes));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1); // a line ending written on Windows
        skipBlanks(line);
        // A '#' opens a comment only as the first character after blanks; later in a line it
        // belongs to an argument.
        if (line.empty() || line.front() == '#') continue;

        ScriptStep step;
        step.line = lineNo;
        std::string tokenError;
        if (!nextToken(line, step.verb, tokenError)) return fail(tokenError);
        const ScriptVerb* verb = findVerb(step.verb);
        if (!verb) return fail("unknown step " + inQuotes(step.verb) + " (see --help)");
        std::string why;
        if (!parseArgs(*verb, line, step, why)) return fail(why);
        steps.push_back(std::move(step));
    }
    return steps;
}

std::optional<std::vector<ScriptStep>> loadScript(const std::filesystem::path& file, std::string& error) {
    const std::string name = engine::printable(file.string());
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec) return (error = "cannot read the script " + name + ": " + ec.message(), std::nullopt);
    // Tested by itself because on some platforms a folder opens as a stream and fails only when it
    // is read.
    if (std::filesystem::is_directory(status))
        return (error = "the script " + name + " is a folder, not a file", std::nullopt);
    // Refuses a large regular file before it is opened. Other kinds, such as pipes, have no useful
    // size and are limited by the read below.
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(file, ec) > kMaxScriptBytes)
        return (error = "the script " + name + " is larger than " + std::to_string(kMaxScriptBytes) +
                        " bytes; scripts are short text files",
                std::nullopt);
    std::ifstream in(file, std::ios::binary);
    if (!in) return (error = "cannot read the script " + name + ": " + std::generic_category().message(errno), std::nullopt);
    // One byte more than the limit, so a read that fills the buffer proves the script too large.
    // This also catches a file that has grown since its size was taken.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A script shorter than the buffer sets the eof and fail bits, which is normal here, so only
    // bad counts as an error. gcount then tells how many bytes are real.
    if (in.bad()) return (error = "cannot read the script " + name, std::nullopt);
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return (error = "the script " + name + " is larger than " + std::to_string(kMaxScriptBytes) +
                        " bytes; scripts are short text files",
                std::nullopt);
    // Passes the raw file name, since parseScript makes it printable itself.
    return parseScript(text, file.string(), error);
}

std::string scriptHelp() {
    std::string help = "Script steps, one a line ('#' starts a comment):\n";
    size_t width = 0;
    for (const ScriptVerb& v : verbs()) width = std::max(width, usageOf(v).size());
    for (const ScriptVerb& v : verbs()) {
        std::string usage = "  " + usageOf(v);
        // Pads to the longest usage plus the two-space indent and a two-space gap. With a longest
        // usage of 29 characters, each help text starts after 33.
        usage.resize(width + 4, ' ');
        help += usage + v.help + "\n";
    }
    help += "Arguments are separated by spaces. Quote one that holds spaces: \"Canvas/Start Panel/OK\"\n"
            "(inside quotes \\\" is a quote and \\\\ a backslash). A TEXT or VALUE at the end of a line\n"
            "is the rest of the line exactly as written, unquoted; a line whose unquoted text ends\n"
            "in spaces is refused, so quote the text to match trailing spaces.\n"
            "Keys:\n  ";
    help += engine::Input::keyNamesHelp();
    help += ".\n";
    return help;
}

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, std::string file, Hooks hooks)
    : steps_(std::move(steps)), file_(std::move(file)), hooks_(std::move(hooks)) {}

// Runs steps back to back until one sets a wait that is not yet over, one fails, or none are left.
// After Passed or Failed the loop is not entered again, and further calls return the same status.
ScriptRunner::Status ScriptRunner::advance(engine::Runtime& rt) {
    while (status_ == Status::Running) {
        double now = rt.time().realtimeSinceStartup();
        if (waitUntil_ >= 0) {
            if (!engine::Time::reached(now, waitUntil_)) return status_;
            waitUntil_ = -1;
            // The key goes up before the next step, which can run in this same call.
            if (!heldKey_.empty()) {
                engine::Input::of(rt).releaseKey(heldKey_);
                heldKey_.clear();
            }
        }
        // Tested after the wait, so a script that ends in hold passes only once the time is over
        // and the key is released.
        if (next_ >= steps_.size()) {
            status_ = Status::Passed;
            break;
        }
        const ScriptStep& step = steps_[next_++];
        const ScriptVerb* verb = findVerb(step.verb);
        StepRun run{rt, step.args, hooks_, console_, {}, -1, {}, false};
        // parseScript lets only known verbs through; the null test covers steps handed to the
        // constructor from elsewhere.
        if (!verb || !verb->run(run)) {
            status_ = Status::Failed;
            std::string words = step.verb;
            for (auto& a : step.args) words += " " + a;
            failure_ = engine::printable(file_) + " line " + std::to_string(step.line) + ": " + engine::printable(words) +
                       ": " + (verb ? run.error : "unknown step");
            break;
        }
        // Counted from the time of this step, not from the end of the previous wait: a wait of 2
        // run at 10.5 seconds ends at 12.5.
        if (run.wait >= 0) waitUntil_ = now + run.wait;
        heldKey_ = run.heldKey;
        if (run.quit) {
            rt.quit();
            // Skips whatever follows quit, so the next turn of the loop finds no steps left and
            // sets Passed.
            next_ = steps_.size();
        }
    }
    return status_;
}

} // namespace coachline
