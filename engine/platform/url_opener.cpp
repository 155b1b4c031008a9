/*
 * Checks a link, then either logs it or starts the launcher program with it as a child process.
 * open runs the whole path, and the pids it starts stay in children_ until a later open or
 * waitForLaunched collects them. One mutex guards the mode, the launcher name and the pid list.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/console.h"
#include "engine/core/runtime.h"

extern char** environ;

namespace engine {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char may hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

void UrlOpener::setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

UrlOpener::Mode UrlOpener::mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

void UrlOpener::setLauncher(std::string program) {
    std::lock_guard lock(mutex_);
    launcher_ = std::move(program);
}

std::string UrlOpener::launcher() const {
    std::lock_guard lock(mutex_);
    return launcher_;
}

bool UrlOpener::acceptable(std::string_view url) {
    // A link is one token: spaces or control characters would let it read as something else on
    // the console or in the launcher.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(url, scheme) && url.size() > scheme.size() && url[scheme.size()] != '/') return true;
    return false;
}

std::vector<std::string> UrlOpener::launchArguments(std::string_view url) const { return {launcher(), std::string(url)}; }

bool UrlOpener::open(std::string_view url) {
    if (!acceptable(url)) {
        std::string shown;
        // Control characters become '?' so that a refused link cannot break up the console line.
        for (char c : url) shown += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
        Console::log("Refused to open link (only http and https links are opened): \"" + shown + "\"");
        return false;
    }
    if (mode() == Mode::Console) {
        Console::log("Open link: " + std::string(url));
        return true;
    }
    // argv points into the strings of args, so args must outlive the spawn. launchArguments locks
    // mutex_ through launcher(), so it has to run before the lock below; std::mutex is not
    // recursive.
    std::vector<std::string> args = launchArguments(url);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::lock_guard lock(mutex_);
    // With WNOHANG, 0 means the child still runs; an exited child or a failed wait drops the pid.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    pid_t pid = 0;
    // The error number is the return value, not errno. Success says only that the launcher
    // started.
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Console::log("Could not open link " + std::string(url) + ": cannot start " + args[0] + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::waitForLaunched() {
    std::lock_guard lock(mutex_);
    // A wait interrupted by a signal is repeated. The mutex stays held throughout, so other calls
    // that lock it block until the children exit.
    for (pid_t pid : children_)
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    children_.clear();
}

bool openUrl(std::string_view url) { return Runtime::current().service<UrlOpener>().open(url); }

} // namespace engine
