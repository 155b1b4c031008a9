#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

// Runs an AnimatorController on its object. Parameters and triggers set during a frame are seen
// by that frame's evaluation, which runs after every update (in lateUpdate), in scaled time:
// at most one transition per frame, the first matching one in file order. A trigger stays set
// until a transition uses it or it is reset. With `applyRootMotion` on, the current state's root
// motion moves the object's transform.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    bool applyRootMotion = false;
    float speed = 1;

    static void reflect(Reflector<Animator>& r);

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(std::string_view name) const;
    void setBool(const std::string& name, bool value);
    void setFloat(const std::string& name, float value);
    void setInteger(const std::string& name, int value);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;

    // Back to the entry state with every parameter at its default.
    void rebind();

    // Empty while there is no controller.
    const std::string& currentState() const { return state_; }
    // Seconds spent in the current state (scaled, times `speed`).
    double stateTime() const { return stateTime_; }

    // Called with the state's name each time a state is entered (also the entry state).
    int addStateEnterListener(std::function<void(const std::string& state)> listener);
    // Called with the function name of each state event as it fires.
    int addEventListener(std::function<void(const std::string& function)> listener);
    void removeListener(int id);

    void awake() override;
    void lateUpdate() override;

private:
    // A controller assigned after creation is taken up by the first call that needs it.
    void ensureBound();
    void enter(const std::string& name);
    void advance(double dt);
    bool conditionsHold(const AnimatorController::Transition& t) const;
    bool knownParameter(const std::string& name, AnimParamType type);
    void fireEvent(const AnimatorController::Event& e);

    std::string state_;
    double stateTime_ = 0;
    std::shared_ptr<AnimatorController> bound_; // the controller the state belongs to
    std::map<std::string, double, std::less<>> values_;
    std::set<std::string, std::less<>> triggers_;
    std::set<std::string> warned_;
    std::map<int, std::function<void(const std::string&)>> enterListeners_;
    std::map<int, std::function<void(const std::string&)>> eventListeners_;
    int nextListener_ = 1;
};

} // namespace engine
