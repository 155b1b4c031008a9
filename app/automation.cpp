#include "app/automation.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"

namespace coachline {
namespace {

// How many arguments each step takes; a negative count means "at least that many, the last one
// being the rest of the line".
const std::map<std::string, std::pair<int, int>>& arity() {
    static const std::map<std::string, std::pair<int, int>> table{
        {"wait", {1, 1}},          {"click", {1, 1}},         {"press", {1, 1}},
        {"release", {1, 1}},       {"hold", {2, 2}},          {"expect-active", {1, 1}},
        {"expect-inactive", {1, 1}}, {"expect-text", {1, 2}}, {"expect-pref", {2, 2}},
        {"expect-log", {1, 1}},    {"call", {1, 2}},          {"expect-field", {2, 2}},
        {"ad", {1, 1}},            {"screenshot", {1, 1}},    {"quit", {0, 0}},
    };
    return table;
}

// Steps whose last argument is the rest of the line, spaces and all.
bool takesRest(const std::string& verb) {
    return verb == "expect-text" || verb == "expect-log" || verb == "expect-pref" || verb == "expect-field" ||
           verb == "call";
}

std::string trim(std::string s) {
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::string unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// Splits off one word or "quoted words" from the front of `rest`.
bool nextToken(std::string& rest, std::string& token, std::string& error) {
    rest = trim(rest);
    if (rest.empty()) return false;
    if (rest.front() == '"') {
        size_t close = rest.find('"', 1);
        if (close == std::string::npos) {
            error = "a quote is not closed";
            return false;
        }
        token = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        return true;
    }
    size_t space = rest.find_first_of(" \t");
    token = rest.substr(0, space);
    rest = space == std::string::npos ? "" : rest.substr(space);
    return true;
}

bool parseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool numbersEqual(double a, double b) { return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b)); }

// The first component of a registered type on an object active in the hierarchy.
engine::Component* firstActive(engine::Runtime& rt, const engine::ComponentType& type) {
    for (engine::Scene* s : rt.loadedScenes())
        for (auto& o : s->objects()) {
            if (!o->activeInHierarchy() || o->destroyPending()) continue;
            for (auto& c : o->components())
                if (type.isInstance(c.get())) return c.get();
        }
    return nullptr;
}

bool splitMember(const std::string& text, std::string& type, std::string& member) {
    size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    type = text.substr(0, dot);
    member = text.substr(dot + 1);
    return true;
}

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
            out << (o && o->lifetime()->alive ? "set" : "none");
            break;
        }
        default: out << "(" << engine::describe(t) << ")"; break;
    }
    return out.str();
}

bool valueMatches(const engine::FieldType& t, void* v, const std::string& expected) {
    double number = 0;
    switch (t.kind) {
        case engine::FieldKind::Int:
            return parseNumber(expected, number) && numbersEqual(*static_cast<int*>(v), number);
        case engine::FieldKind::Float:
            return parseNumber(expected, number) && numbersEqual(*static_cast<float*>(v), number);
        case engine::FieldKind::Enum: return parseNumber(expected, number) && numbersEqual(double(t.getInt(v)), number);
        case engine::FieldKind::Bool: {
            bool b = *static_cast<bool*>(v);
            return (b && (expected == "true" || expected == "1")) || (!b && (expected == "false" || expected == "0"));
        }
        default: return formatValue(t, v) == expected;
    }
}

} // namespace

std::optional<std::vector<ScriptStep>> parseScript(const std::string& text, const std::string& file, std::string& error) {
    std::vector<ScriptStep> steps;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& what) {
            error = file + " line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        ScriptStep step;
        step.line = lineNo;
        std::string rest = line, token, tokenError;
        nextToken(rest, step.verb, tokenError);
        auto it = arity().find(step.verb);
        if (it == arity().end()) return fail("unknown step \"" + step.verb + "\" (see --help)");
        auto [least, most] = it->second;
        while (static_cast<int>(step.args.size()) < most) {
            if (takesRest(step.verb) && static_cast<int>(step.args.size()) == most - 1 && !trim(rest).empty()) {
                step.args.push_back(unquote(trim(rest)));
                rest.clear();
                break;
            }
            if (!nextToken(rest, token, tokenError)) {
                if (!tokenError.empty()) return fail(tokenError);
                break;
            }
            step.args.push_back(token);
        }
        if (static_cast<int>(step.args.size()) < least) return fail(step.verb + " needs more arguments (see --help)");
        if (!trim(rest).empty()) return fail("too many arguments for " + step.verb);
        double seconds = 0;
        if ((step.verb == "wait" && (!parseNumber(step.args[0], seconds) || seconds < 0)) ||
            (step.verb == "hold" && (!parseNumber(step.args[1], seconds) || seconds < 0)))
            return fail(step.verb + " needs a number of seconds, not \"" + step.args.back() + "\"");
        if (step.verb == "ad" && step.args[0] != "close" && step.args[0] != "watch")
            return fail("ad takes close or watch, not \"" + step.args[0] + "\"");
        std::string type, member;
        if ((step.verb == "call" || step.verb == "expect-field") && !splitMember(step.args[0], type, member))
            return fail(step.verb + " needs TYPE." + (step.verb == "call" ? "METHOD" : "FIELD") + ", not \"" + step.args[0] + "\"");
        steps.push_back(std::move(step));
    }
    return steps;
}

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, std::string file, Hooks hooks)
    : steps_(std::move(steps)), file_(std::move(file)), hooks_(std::move(hooks)) {}

ScriptRunner::Status ScriptRunner::advance(engine::Runtime& rt) {
    while (status_ == Status::Running) {
        double now = rt.time().realtimeSinceStartup();
        if (waitUntil_ >= 0) {
            if (!engine::Time::reached(now, waitUntil_)) return status_;
            waitUntil_ = -1;
            if (!heldKey_.empty()) {
                engine::Input::of(rt).releaseKey(heldKey_);
                heldKey_.clear();
            }
        }
        if (next_ >= steps_.size()) {
            status_ = Status::Passed;
            break;
        }
        const ScriptStep& step = steps_[next_++];
        std::string error;
        if (!run(step, rt, error)) {
            status_ = Status::Failed;
            std::string words = step.verb;
            for (auto& a : step.args) words += " " + a;
            failure_ = file_ + " line " + std::to_string(step.line) + ": " + words + ": " + error;
        }
    }
    return status_;
}

bool ScriptRunner::run(const ScriptStep& step, engine::Runtime& rt, std::string& error) {
    const auto& v = step.verb;
    const auto& a = step.args;
    double now = rt.time().realtimeSinceStartup();
    auto object = [&](const std::string& path) -> engine::GameObject* {
        engine::GameObject* o = rt.findObject(path);
        if (!o) error = "no object at that path";
        return o;
    };

    if (v == "wait") {
        waitUntil_ = now + std::stod(a[0]);
        return true;
    }
    if (v == "hold") {
        engine::Input::of(rt).pressKey(a[0]);
        heldKey_ = a[0];
        waitUntil_ = now + std::stod(a[1]);
        return true;
    }
    if (v == "press") {
        engine::Input::of(rt).pressKey(a[0]);
        return true;
    }
    if (v == "release") {
        engine::Input::of(rt).releaseKey(a[0]);
        return true;
    }
    if (v == "quit") {
        rt.quit();
        next_ = steps_.size();
        return true;
    }
    if (v == "click") {
        engine::GameObject* o = object(a[0]);
        if (!o) return false;
        if (!o->activeInHierarchy()) return (error = "the object is not active", false);
        auto* button = o->getComponent<engine::Button>();
        if (!button) return (error = "the object has no button", false);
        if (!button->acceptsInput()) return (error = "the button is not interactable", false);
        button->click();
        return true;
    }
    if (v == "expect-active" || v == "expect-inactive") {
        engine::GameObject* o = object(a[0]);
        if (!o) return false;
        bool want = v == "expect-active";
        if (o->activeInHierarchy() != want) return (error = want ? "the object is inactive" : "the object is active", false);
        return true;
    }
    if (v == "expect-text") {
        engine::GameObject* o = object(a[0]);
        if (!o) return false;
        auto* text = o->getComponent<engine::Text>();
        if (!text) return (error = "the object has no text label", false);
        std::string want = a.size() > 1 ? a[1] : "";
        if (text->text() != want) return (error = "the label shows \"" + text->text() + "\"", false);
        return true;
    }
    if (v == "expect-pref") {
        if (!engine::Prefs::hasKey(a[0])) return (error = "no such key is stored", false);
        // a key holds either a string or an integer; a string read of an integer key gives the fallback
        std::string value = engine::Prefs::getString(a[0], "\x01");
        if (value == "\x01") value = std::to_string(engine::Prefs::getInt(a[0]));
        if (value != a[1]) return (error = "the stored value is " + value, false);
        return true;
    }
    if (v == "expect-log") {
        if (!console_.contains(a[0])) return (error = "no such line has been written", false);
        return true;
    }
    if (v == "call" || v == "expect-field") {
        std::string typeName, member;
        splitMember(a[0], typeName, member);
        const engine::ComponentType* type = engine::ComponentRegistry::instance().find(typeName);
        if (!type) return (error = "no component type " + typeName, false);
        engine::Component* c = firstActive(rt, *type);
        if (!c) return (error = "no active " + typeName + " in the loaded scenes", false);
        if (v == "expect-field") {
            const engine::FieldInfo* f = type->field(member);
            if (!f) return (error = typeName + " has no field " + member, false);
            void* value = f->address(*c);
            if (!valueMatches(*f->type, value, a[1])) return (error = "the field is " + formatValue(*f->type, value), false);
            return true;
        }
        const engine::MethodInfo* m = type->method(member);
        if (!m) return (error = typeName + " has no bindable method " + member, false);
        engine::ActionArg arg;
        arg.kind = m->arg;
        std::string text = a.size() > 1 ? a[1] : "";
        double number = 0;
        switch (m->arg) {
            case engine::ArgKind::None:
                if (!text.empty()) return (error = member + " takes no argument", false);
                break;
            case engine::ArgKind::Int:
            case engine::ArgKind::Float:
                if (!parseNumber(text, number)) return (error = member + " needs a number", false);
                arg.i = static_cast<int64_t>(number);
                arg.f = number;
                break;
            case engine::ArgKind::Bool:
                if (text != "true" && text != "false") return (error = member + " needs true or false", false);
                arg.b = text == "true";
                break;
            case engine::ArgKind::String: arg.s = text; break;
            case engine::ArgKind::Object: {
                engine::GameObject* o = object(text);
                if (!o) return false;
                arg.object = o;
                break;
            }
        }
        m->invoke(*c, arg);
        return true;
    }
    if (v == "ad") {
        auto& hook = a[0] == "close" ? hooks_.closeAd : hooks_.watchAd;
        if (!hook) return (error = "there is no ad layer in this build", false);
        return hook(error);
    }
    if (v == "screenshot") {
        if (!hooks_.screenshot) return (error = "screenshots need a window (run without --headless)", false);
        return hooks_.screenshot(a[0], error);
    }
    error = "unknown step";
    return false;
}

} // namespace coachline
