#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/platform/analytics.h"

namespace game {

// Starts the analytics SDK once per run and sends the level events. Events raised before the
// start-up check has reported "available", or after it failed, are dropped.
class FbAnalytics : public engine::Component {
public:
    static engine::Ref<FbAnalytics> Instance;

    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    bool analyticsInitialized = false;

    void awake() override;
    void onEnable() override;

    void LogEvent(const std::string& info);

    static void reflect(engine::Reflector<FbAnalytics>& r);

private:
    void checked(engine::DependencyStatus status);
};

} // namespace game
