/*
 * Turns JSON text into a checked AnimatorController. loadAnimatorController reads a file whole and
 * hands the text to parseAnimatorController, which builds parameters, then states, then
 * transitions. Faults in the form of the JSON are thrown and caught inside the parser, while
 * faults between the parts, such as a transition to an unknown state, are left to validate, which
 * runs once everything is in place. A caller gets either a controller that passed both stages or
 * nullptr with `error` filled in; on success `error` is left untouched.
 */
#include "engine/anim/animator_controller.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// Linear search by exact name, nullptr when there is none. The pointer goes into the `states`
// vector, so adding or removing states can leave it dangling.
const AnimatorController::State* AnimatorController::state(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorController::Parameter* AnimatorController::parameter(std::string_view name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Checks run in dependency order and stop at the first fault: state names come before the entry
// and the transitions that look them up.
std::optional<std::string> AnimatorController::validate() const {
    if (states.empty()) return "it has no states";
    std::set<std::string, std::less<>> names;
    for (auto& s : states) {
        // "*" is reserved as the from-any mark in transitions, so no state may carry it; that also
        // makes a transition to "*" fail below as leading to an unknown state.
        if (s.name.empty() || s.name == "*") return "a state has no usable name";
        if (!names.insert(s.name).second) return "state \"" + s.name + "\" is defined twice";
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // numbers.
        if (s.duration && !(*s.duration > 0)) return "state \"" + s.name + "\" has a duration that is not positive";
    }
    if (!state(entry)) return "entry state \"" + entry + "\" is not one of its states";
    for (auto& t : transitions) {
        std::string what = "transition \"" + t.from + "\" -> \"" + t.to + "\"";
        if (t.from != "*" && !state(t.from)) return what + " starts at an unknown state";
        if (!state(t.to)) return what + " leads to an unknown state";
        if (!t.trigger.empty()) {
            auto* p = parameter(t.trigger);
            if (!p || p->type != AnimParamType::Trigger) return what + " names \"" + t.trigger + "\", which is not a trigger";
        }
        if (t.atEnd) {
            if (t.from == "*") return what + " waits for the end of any state";
            // The dereference relies on the checks before it: `from` is not "*" here and has been
            // found among the states.
            if (!state(t.from)->duration) return what + " waits for the end of a state without a duration";
        }
        for (auto& c : t.conditions) {
            auto* p = parameter(c.param);
            if (!p || p->type == AnimParamType::Trigger) return what + " tests \"" + c.param + "\", which is not a bool, float or int";
        }
    }
    return std::nullopt;
}

namespace {

Vec3 vec3(const json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("a vector needs three numbers");
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

AnimParamType paramType(const std::string& s) {
    if (s == "trigger") return AnimParamType::Trigger;
    if (s == "bool") return AnimParamType::Bool;
    if (s == "float") return AnimParamType::Float;
    if (s == "int") return AnimParamType::Int;
    throw std::runtime_error("unknown parameter type \"" + s + "\"");
}

// The test is itself a key of the object: {"param": "speed", "less": 0.1} becomes Less with value
// 0.1.
AnimatorController::Condition condition(const json& j) {
    AnimatorController::Condition c;
    c.param = j.at("param").get<std::string>();
    static const std::pair<const char*, AnimatorController::Compare> forms[] = {
        {"if", AnimatorController::Compare::If},         {"ifNot", AnimatorController::Compare::IfNot},
        {"greater", AnimatorController::Compare::Greater}, {"less", AnimatorController::Compare::Less},
        {"equals", AnimatorController::Compare::Equals},  {"notEquals", AnimatorController::Compare::NotEquals},
    };
    int found = 0;
    for (auto& [key, compare] : forms) {
        if (!j.contains(key)) continue;
        ++found;
        c.compare = compare;
        const json& v = j.at(key);
        if (compare == AnimatorController::Compare::If || compare == AnimatorController::Compare::IfNot) {
            // A false flag flips the test: "if": false is stored as IfNot, and "ifNot": false as
            // If. `value` keeps its 0 for both.
            if (!v.get<bool>()) c.compare = compare == AnimatorController::Compare::If ? AnimatorController::Compare::IfNot
                                                                                          : AnimatorController::Compare::If;
        } else {
            c.value = v.get<double>();
        }
    }
    // Counting catches an object with no known test as well as one with two, such as "greater"
    // next to "less".
    if (found != 1) throw std::runtime_error("condition on \"" + c.param + "\" needs exactly one test");
    return c;
}

} // namespace

std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view text, const std::string& name,
                                                            std::string& error) {
    auto controller = std::make_shared<AnimatorController>(name);
    try {
        json j = json::parse(text);
        controller->entry = j.at("entry").get<std::string>();
        // Keys read with `value` are optional and fall back to the given default; those read with
        // `at` throw when missing.
        for (auto& p : j.value("parameters", json::array())) {
            AnimatorController::Parameter param;
            param.name = p.at("name").get<std::string>();
            param.type = paramType(p.at("type").get<std::string>());
            if (p.contains("default")) {
                const json& d = p.at("default");
                param.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0 : 0.0) : d.get<double>();
            }
            // Looked up before the push, so a parameter is compared with the earlier ones only.
            // validate does not repeat this test.
            if (controller->parameter(param.name)) throw std::runtime_error("parameter \"" + param.name + "\" is defined twice");
            controller->parameters.push_back(param);
        }
        for (auto& s : j.at("states")) {
            AnimatorController::State state;
            state.name = s.at("name").get<std::string>();
            if (s.contains("duration")) state.duration = s.at("duration").get<double>();
            if (s.contains("rootMotion")) {
                const json& m = s.at("rootMotion");
                // Equal answers mean both keys or neither, and either case is refused.
                if (m.contains("velocity") == m.contains("displacement"))
                    throw std::runtime_error("root motion of state \"" + state.name + "\" needs a velocity or a displacement");
                if (m.contains("velocity")) {
                    state.rootVelocity = vec3(m.at("velocity"));
                } else {
                    // validate checks durations too, but only after parsing, and the division
                    // below needs a positive one now.
                    if (!state.duration || !(*state.duration > 0))
                        throw std::runtime_error("state \"" + state.name + "\" moves by a displacement but has no duration");
                    // A displacement of [0, 0.5, 0.4] over 2 seconds is stored as a velocity of
                    // [0, 0.25, 0.2].
                    state.rootVelocity = vec3(m.at("displacement")) / static_cast<float>(*state.duration);
                }
            }
            for (auto& e : s.value("events", json::array()))
                state.events.push_back({e.value("time", 0.0), e.at("function").get<std::string>(), e.value("arg", std::string())});
            controller->states.push_back(std::move(state));
        }
        for (auto& t : j.value("transitions", json::array())) {
            AnimatorController::Transition tr;
            tr.from = t.at("from").get<std::string>();
            tr.to = t.at("to").get<std::string>();
            tr.trigger = t.value("trigger", std::string());
            tr.atEnd = t.value("atEnd", false);
            for (auto& c : t.value("conditions", json::array())) tr.conditions.push_back(condition(c));
            controller->transitions.push_back(std::move(tr));
        }
    } catch (const std::exception& e) {
        // The JSON library's errors derive from std::exception, so syntax errors, missing keys and
        // wrong types end here together with the errors thrown above; the half-built controller is
        // dropped.
        error = "broken animator controller " + name + ": " + e.what();
        return nullptr;
    }
    if (auto fault = controller->validate()) {
        error = "broken animator controller " + name + ": " + *fault;
        return nullptr;
    }
    return controller;
}

std::shared_ptr<AnimatorController> loadAnimatorController(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // A directory can open as a stream on some platforms, so it is ruled out separately.
    if (!in || std::filesystem::is_directory(path)) {
        error = "cannot read animator controller " + path.string();
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseAnimatorController(text.str(), path.string(), error);
}

} // namespace engine
