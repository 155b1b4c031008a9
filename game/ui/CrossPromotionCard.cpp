/*
 * Rotates a promotion card through its pictures. One index, counter_, picks both the picture shown
 * and the link opened, so cpimgs and AppLink must list the games in the same order. Enabling
 * redraws the current picture at once and then starts the timed loop.
 */
#include "game/ui/CrossPromotionCard.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/image.h"

namespace game {

namespace {
// Seconds of real time each card stays.
constexpr double kCardTime = 5;
} // namespace

void CrossPromotionCard::show() {
    auto* image = gameObject().getComponent<engine::Image>();
    if (image && counter_ < static_cast<int>(cpimgs.size())) image->setSprite(cpimgs[counter_]);
}

void CrossPromotionCard::onEnable() {
    show();
    startRoutine(ChangeCP());
}

engine::Routine CrossPromotionCard::ChangeCP() {
    for (;;) {
        co_await engine::waitReal(kCardTime);
        // Wraps to 0 past the last picture: with three, 0, 1, 2, 0. An empty list keeps it at 0.
        counter_ = counter_ + 1 >= static_cast<int>(cpimgs.size()) ? 0 : counter_ + 1;
        show();
    }
}

void CrossPromotionCard::DoTheTask() {
    if (counter_ < static_cast<int>(AppLink.size()))
        gameObject().runtime().service<engine::UrlOpener>().open(AppLink[counter_]);
}

void CrossPromotionCard::reflect(engine::Reflector<CrossPromotionCard>& r) {
    r.field("AppLink", &CrossPromotionCard::AppLink)
        .field("cpimgs", &CrossPromotionCard::cpimgs)
        .field("AppName", &CrossPromotionCard::AppName)
        .method("DoTheTask", &CrossPromotionCard::DoTheTask);
}

} // namespace game
