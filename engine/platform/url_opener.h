#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens web links in the user's browser. Only http and https links are opened; anything else
// (file:, javascript:, custom schemes, text with spaces or control characters) is refused with a
// console line. On the desktop the link is handed to the launcher program as one argument, with
// no shell in between; headless, the link is only written to the console. One per run
// (`runtime.service<UrlOpener>()`), writing to the console until the window's runner says otherwise.
class UrlOpener {
public:
    enum class Mode { Console, Desktop };

    UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    void setMode(Mode mode);
    Mode mode() const;
    // The program that opens links ("xdg-open", looked up on PATH); tests put a recorder here.
    void setLauncher(std::string program);
    std::string launcher() const;

    // True when the link was accepted and handed on.
    bool open(std::string_view url);
    static bool acceptable(std::string_view url);
    // The argument vector the launcher is started with.
    std::vector<std::string> launchArguments(std::string_view url) const;
    // Waits for launched programs to exit (tests, shutdown); exited ones are reaped on each open.
    void waitForLaunched();

private:
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Console;
    std::string launcher_ = "xdg-open";
    std::vector<pid_t> children_;
};

// Opens the link through the current runtime's opener: what game code calls.
bool openUrl(std::string_view url);

} // namespace engine
