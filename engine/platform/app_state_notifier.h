#pragma once

#include <functional>
#include <map>

namespace engine {

enum class AppState { Foreground, Background };

// Foreground and background changes of the app (`runtime.service<AppStateNotifier>()`). The
// window reports focus changes here; tests raise them. Listeners hear changes only, on the main
// thread.
class AppStateNotifier {
public:
    AppState state() const { return state_; }
    void raise(AppState state);

    int addListener(std::function<void(AppState)> listener);
    void removeListener(int id);

private:
    AppState state_ = AppState::Foreground;
    std::map<int, std::function<void(AppState)>> listeners_;
    int nextId_ = 1;
};

} // namespace engine
