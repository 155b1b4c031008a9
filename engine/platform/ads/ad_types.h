#pragma once

#include <string>

namespace engine::ads {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner };

// Anchor of a banner on the screen.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// Banner size in density-independent pixels; a full-width banner takes the screen's width and a
// height chosen by the SDK.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;

    static AdSize banner() { return {320, 50, false}; }
    static AdSize smartBanner() { return {-1, 50, true}; }
    static AdSize mediumRectangle() { return {300, 250, false}; }

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

struct AdError {
    int code = 0;
    std::string message;

    // The text form the game logs.
    std::string text() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// An ad request. The game sends empty ones: no keywords, extras or test devices.
struct AdRequest {};

class AdRequestBuilder {
public:
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

} // namespace engine::ads
