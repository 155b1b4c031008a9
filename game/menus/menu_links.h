#pragma once

#include <string>

namespace game {

// The menu's outbound links: the game's store page, the developer's page of all its games and the
// privacy policy. They are build settings (see game/menus/CMakeLists.txt), so a release build
// points them at its own pages.
struct MenuLinks {
    static const std::string& storePage();
    static const std::string& developerPage();
    static const std::string& privacyPolicy();
};

} // namespace game
