/*
 * Wraps three build-time macros as strings, each built on its accessor's first call and returned
 * by reference to that same object afterwards.
 */
#include "game/menus/menu_links.h"

namespace game {

const std::string& MenuLinks::storePage() {
    static const std::string url = COACHLINE_STORE_PAGE_URL;
    return url;
}

const std::string& MenuLinks::developerPage() {
    static const std::string url = COACHLINE_DEVELOPER_PAGE_URL;
    return url;
}

const std::string& MenuLinks::privacyPolicy() {
    static const std::string url = COACHLINE_PRIVACY_POLICY_URL;
    return url;
}

} // namespace game
