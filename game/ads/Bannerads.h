/*
 * Supplies BannerUnit with the top banner's storage and console texts; the load, retry and hide
 * logic runs in the base class through the three overrides.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "game/ads/BannerUnit.h"

namespace game {

// The top banner.
class Bannerads : public BannerUnit {
public:
    static constexpr BannerTexts kTexts{"Bannerads", "Admob Banner Loaded ", "Admob Banner Failed ", "Admob Banner..........",
                                        "Admob Banner Closed "};

    std::vector<std::string> bannerID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::BannerView> bannerAds;
    bool ishidebanner = false;

    Bannerads() : BannerUnit(kTexts) {}

    static void reflect(engine::Reflector<Bannerads>& r);

protected:
    // These return references, because the base class assigns a new view and sets the hide flag
    // through them.
    std::vector<std::string>& unitIds() override { return bannerID; }
    std::shared_ptr<engine::ads::BannerView>& view() override { return bannerAds; }
    bool& hideFlag() override { return ishidebanner; }
};

} // namespace game
