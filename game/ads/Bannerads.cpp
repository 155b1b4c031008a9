/*
 * Registers under string names the ids, the inherited retry wait and the hide call.
 */
#include "game/ads/Bannerads.h"

namespace game {

void Bannerads::reflect(engine::Reflector<Bannerads>& r) {
    r.field("bannerID", &Bannerads::bannerID)
        .field("nextBannerRequestTime", &Bannerads::nextBannerRequestTime)
        .method("HideBanner", &Bannerads::HideBanner);
}

} // namespace game
