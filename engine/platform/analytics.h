#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/file_rotation.h"

namespace engine {

class Runtime;

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableMissing", ...
const char* dependencyStatusName(DependencyStatus status);

// The analytics SDK layer (`runtime.service<Analytics>()`). Events are written as JSON lines
// {"name": ..., "time": <seconds since the Unix epoch>} to analytics.jsonl in the data folder.
class Analytics {
public:
    Analytics() = default;
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The status the next dependency checks report (tests pick failures here).
    void setCheckResult(DependencyStatus status);
    // Runs the check on a worker thread; `continuation` gets the status on the main thread, from
    // the runtime's posted actions at the start of a later frame.
    void checkAndFixDependencies(Runtime& runtime, std::function<void(DependencyStatus)> continuation);
    // Blocks until every started check has handed its result to the runtime.
    void waitForChecks();

    // The file starts over, the last one kept as analytics.jsonl.1, when it reaches `fileLimit` bytes.
    void setDataFolder(std::filesystem::path folder, std::uintmax_t fileLimit = kDataFileLimit);
    std::filesystem::path eventFile() const;
    // Appends one line; false, with a console line naming the file and the cause, on failure.
    bool logEvent(std::string_view name);

private:
    mutable std::mutex mutex_;
    DependencyStatus result_ = DependencyStatus::Available;
    std::vector<std::thread> workers_;
    std::filesystem::path folder_;
    std::uintmax_t fileLimit_ = kDataFileLimit;
};

} // namespace engine
