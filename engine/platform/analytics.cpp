/*
 * Answers dependency checks from worker threads and appends events as JSON lines to a file. A
 * check copies the preset result, posts it to the runtime from its own thread, and is joined by a
 * frame hook or the destructor. One mutex guards the result, the thread list and the file
 * settings; it is released before threads are joined and before any file is written.
 */
#include "engine/platform/analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/core/file_rotation.h"
#include "engine/core/runtime.h"

namespace engine {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators; having no default lets compilers warn when
    // a new one is not handled.
    return "UnavailableOther";
}

// Destroying a std::thread that is still joinable ends the program, so they are joined first.
Analytics::~Analytics() { waitForChecks(); }

void Analytics::setCheckResult(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    result_ = status;
}

void Analytics::checkAndFixDependencies(Runtime& runtime, std::function<void(DependencyStatus)> continuation) {
    std::lock_guard lock(mutex_);
    // Fixed at the call: a later setCheckResult() affects only later checks.
    DependencyStatus status = result_;
    workers_.emplace_back([&runtime, status, continuation = std::move(continuation)]() mutable {
        // Nothing of the worker's reaches game code but this posted action.
        runtime.post([status, continuation = std::move(continuation)] {
            if (continuation) continuation(status);
        });
    });
    // The answer always comes on the frame after next, however the worker thread is scheduled,
    // so a run on the fixed clock behaves the same every time: the next frame waits for the
    // worker, whose posted continuation then runs at the start of the frame after.
    auto hook = std::make_shared<int>(0);
    *hook = runtime.addFrameStartHook([this, &runtime, hook] {
        waitForChecks();
        runtime.removeHook(*hook);
    });
}

void Analytics::waitForChecks() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // The swap leaves an empty list, so a second hook in the same frame finds nothing to join
        // and each thread is joined once.
        workers.swap(workers_);
    }
    for (auto& w : workers) w.join();
}

void Analytics::setDataFolder(std::filesystem::path folder, std::uintmax_t fileLimit) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
    fileLimit_ = fileLimit;
}

std::filesystem::path Analytics::eventFile() const {
    std::lock_guard lock(mutex_);
    return folder_.empty() ? std::filesystem::path() : folder_ / "analytics.jsonl";
}

bool Analytics::logEvent(std::string_view name) {
    std::filesystem::path file = eventFile();
    if (file.empty()) {
        Console::log("Analytics: no data folder set; event " + std::string(name) + " not written");
        return false;
    }
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"name", std::string(name)}, {"time", now}};
    std::uintmax_t limit = 0;
    {
        std::lock_guard lock(mutex_);
        limit = fileLimit_;
    }
    rotateFile(file, limit);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    // Invalid UTF-8 in the name is replaced instead of throwing, and indent -1 keeps the object on
    // one line.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Forces the buffered text out, so a write error shows in the stream state tested next.
    if (out) out.flush();
    if (!out) {
        Console::log("Analytics: could not write event " + std::string(name) + " to " + file.string() + ": " +
                     std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace engine
