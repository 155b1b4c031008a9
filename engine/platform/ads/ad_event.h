#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine::ads {

// One event of an ad object. Handlers run in subscription order; a handler may subscribe,
// unsubscribe or destroy the ad while the event is raised (the raiser keeps the ad alive).
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    int subscribe(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }

    void raise(const Args&... args) const {
        auto handlers = handlers_;
        for (auto& [id, handler] : handlers)
            if (handler) handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

} // namespace engine::ads
