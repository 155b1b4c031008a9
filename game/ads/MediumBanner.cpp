/*
 * Registers the medium banner's ids, the retry wait from BannerUnit and HideBanner under string
 * names.
 */
#include "game/ads/MediumBanner.h"

namespace game {

void MediumBanner::reflect(engine::Reflector<MediumBanner>& r) {
    r.field("MediumbannerID", &MediumBanner::MediumbannerID)
        .field("nextBannerRequestTime", &MediumBanner::nextBannerRequestTime)
        .method("HideBanner", &MediumBanner::HideBanner);
}

} // namespace game
