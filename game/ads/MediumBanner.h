/*
 * Gives BannerUnit a second, separate set of ids, view and hide flag, so this banner loads,
 * retries and hides without touching the top one.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "game/ads/BannerUnit.h"

namespace game {

// The medium-rectangle banner.
class MediumBanner : public BannerUnit {
public:
    static constexpr BannerTexts kTexts{"MediumBanner", "Admob Medium Banner Loaded ", "Admob Medium Banner Failed ",
                                        "Admob Medium Banner..........", "Admob Medium Banner Closed "};

    std::vector<std::string> MediumbannerID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::BannerView> mediumBannerAds;
    bool isHideBanner = false;

    // The inherited size starts as the standard banner; the rectangle depends on the size the
    // caller passes to ShowBanner.
    MediumBanner() : BannerUnit(kTexts) {}

    static void reflect(engine::Reflector<MediumBanner>& r);

protected:
    std::vector<std::string>& unitIds() override { return MediumbannerID; }
    std::shared_ptr<engine::ads::BannerView>& view() override { return mediumBannerAds; }
    bool& hideFlag() override { return isHideBanner; }
};

} // namespace game
