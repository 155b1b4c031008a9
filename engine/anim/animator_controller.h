#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

enum class AnimParamType { Trigger, Bool, Float, Int };

// The state machine an animator runs, shared by every animator that names the same file.
//
// File form (JSON):
//   { "entry": "closed",
//     "parameters": [ {"name": "open", "type": "trigger"}, {"name": "speed", "type": "float", "default": 0} ],
//     "states": [ {"name": "opening", "duration": 1.0,
//                  "rootMotion": {"displacement": [0, 0.5, 0.4]},      or {"velocity": [0, 0, 1.2]}
//                  "events": [ {"time": 0.5, "function": "FrontDoorOpen"} ]} ],
//     "transitions": [ {"from": "closed", "to": "opening", "trigger": "open"},
//                      {"from": "opening", "to": "open", "atEnd": true},
//                      {"from": "*", "to": "idle", "conditions": [ {"param": "speed", "less": 0.1} ]} ] }
// Root motion is in the body's own frame (+Z forward). A displacement is spread evenly over the
// state's duration; a velocity applies for as long as the state lasts.
class AnimatorController : public Asset {
public:
    static constexpr const char* kind = "controller";

    struct Parameter {
        std::string name;
        AnimParamType type = AnimParamType::Trigger;
        double defaultValue = 0; // bools as 0/1, ints as whole numbers
    };
    struct Event {
        double time = 0;       // seconds after entering the state
        std::string function;  // a method of a component on the animator's object
        std::string arg;       // passed when that method takes a string
    };
    struct State {
        std::string name;
        std::optional<double> duration; // none: the state lasts until a transition leaves it
        Vec3 rootVelocity{0, 0, 0};     // units per second, body frame
        std::vector<Event> events;
    };
    enum class Compare { If, IfNot, Greater, Less, Equals, NotEquals };
    struct Condition {
        std::string param;
        Compare compare = Compare::If;
        double value = 0;
    };
    struct Transition {
        std::string from; // "*": from any state
        std::string to;
        std::string trigger;  // empty: no trigger needed
        bool atEnd = false;   // only once the state's duration has run out
        std::vector<Condition> conditions;
    };

    explicit AnimatorController(std::string path) : Asset(std::move(path)) {}

    std::string entry;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;

    const State* state(std::string_view name) const;
    const Parameter* parameter(std::string_view name) const;
    // A message naming the first fault (unknown state in a transition, ...), or nothing.
    std::optional<std::string> validate() const;
};

// Reads a controller file; nullptr and a message naming the file and the fault when it is broken.
std::shared_ptr<AnimatorController> loadAnimatorController(const std::filesystem::path& path, std::string& error);
// The same from JSON text; `name` stands for the file in messages.
std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view json, const std::string& name, std::string& error);

} // namespace engine
