/*
 * Keeps one analytics component and gates its events on an asynchronous dependency check. awake
 * starts the check, checked stores the result and opens the gate, and LogEvent tests that gate
 * before it sends anything.
 */
#include "game/analytics/FbAnalytics.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"

namespace game {

engine::Ref<FbAnalytics> FbAnalytics::Instance;

void FbAnalytics::awake() {
    // A later duplicate returns here, so it never starts a second dependency check.
    if (!engine::keepFirstInstance(*this, Instance)) return;
    engine::Runtime& runtime = gameObject().runtime();
    // The result may arrive after this component is gone; the callback tests the reference before
    // using it.
    engine::Ref<FbAnalytics> self(this);
    runtime.service<engine::Analytics>().checkAndFixDependencies(runtime, [self](engine::DependencyStatus status) {
        if (self) self->checked(status);
    });
}

void FbAnalytics::checked(engine::DependencyStatus status) {
    dependencyStatus = status;
    if (status == engine::DependencyStatus::Available) {
        analyticsInitialized = true;
        return;
    }
    engine::Console::log(std::string("Could not resolve all Firebase dependencies: ") + engine::dependencyStatusName(status));
}

// The frame rate target is set on the runtime's clock, so it applies beyond this component.
void FbAnalytics::onEnable() { gameObject().runtime().time().setTargetFrameRate(60); }

void FbAnalytics::LogEvent(const std::string& info) {
    if (!analyticsInitialized) return;
    gameObject().runtime().service<engine::Analytics>().logEvent(info);
    engine::Console::log(info);
}

void FbAnalytics::reflect(engine::Reflector<FbAnalytics>& r) {
    r.field("dependencyStatus", &FbAnalytics::dependencyStatus)
        .field("analyticsInitialized", &FbAnalytics::analyticsInitialized)
        .method("LogEvent", &FbAnalytics::LogEvent);
}

} // namespace game
