#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens web links in the user's browser. Only http and https links are opened; anything else
// (file:, javascript:, custom schemes, text with spaces or control characters) is refused with a
// console line. On the desktop the link is handed to the launcher program as one argument, with
// no shell in between; headless, the link is only written to the console.
class UrlOpener {
public:
    enum class Mode { Console, Desktop };

    static void setMode(Mode mode);
    static Mode mode();
    // The program that opens links ("xdg-open", looked up on PATH); tests put a recorder here.
    static void setLauncher(std::string program);
    static std::string launcher();

    // True when the link was accepted and handed on.
    static bool open(std::string_view url);
    static bool acceptable(std::string_view url);
    // The argument vector the launcher is started with.
    static std::vector<std::string> launchArguments(std::string_view url);
    // Waits for launched programs to exit (tests, shutdown); exited ones are reaped on each open.
    static void waitForLaunched();
};

// Shorthand for UrlOpener::open.
bool openUrl(std::string_view url);

} // namespace engine
