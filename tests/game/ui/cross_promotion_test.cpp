/*
 * Moves a promotion card through time by hand and checks which picture it shows and which link it
 * opens. `card()` fills the picture and link lists while the card is not yet showing, the test
 * activates it, `seconds()` advances the clock, and `shown()` translates the sprite on the image
 * back into an index.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/ui/CrossPromotionCard.h"
#include "tests/game/ui/ui_motion_fixture.h"

namespace game {
namespace {

class CrossPromotionTest : public testing::UiMotionTest {
protected:
    CrossPromotionCard& card(int pictures) {
        CrossPromotionCard& c = preset<CrossPromotionCard>("card");
        image = &c.gameObject().addComponent<engine::Image>();
        for (int i = 0; i < pictures; ++i) {
            // Picture and link are added as a pair, so the same index fits both lists.
            c.cpimgs.push_back(std::make_shared<engine::Sprite>("sprites/promo_" + std::to_string(i) + ".png", engine::Vec2(256)));
            c.AppLink.push_back("https://example.com/game" + std::to_string(i));
        }
        return c;
    }
    // Which picture the card's image shows.
    int shown(const CrossPromotionCard& c) const {
        // Compares pointers, so it finds the very sprite object put in the list; -1 means the
        // image shows none of them.
        for (size_t i = 0; i < c.cpimgs.size(); ++i)
            if (image->sprite() == c.cpimgs[i]) return static_cast<int>(i);
        return -1;
    }
    engine::Image* image = nullptr;
};

TEST_F(CrossPromotionTest, ThreePicturesTakeTurnsEveryFiveRealSecondsAndATapOpensTheOneShown) {
    CrossPromotionCard& c = card(3);
    // The game stays paused throughout, so the turns can only come from real time.
    paused(true);
    c.gameObject().setActive(true);
    std::vector<int> seen{shown(c)};
    for (int i = 0; i < 3; ++i) {
        // Just short of five seconds nothing may change; the remaining 0.1 completes the turn.
        seconds(4.9);
        EXPECT_EQ(shown(c), seen.back());
        seconds(0.1);
        seen.push_back(shown(c));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    // Two more turns, from 0 over 1 to 2.
    seconds(10);
    ASSERT_EQ(shown(c), 2);
    engine::ConsoleCapture console;
    c.DoTheTask();
    EXPECT_TRUE(console.contains("Open link: https://example.com/game2"));
}

TEST_F(CrossPromotionTest, ShownAgainItGoesOnFromTheCardItWasOn) {
    CrossPromotionCard& c = card(3);
    c.gameObject().setActive(true);
    seconds(5);
    ASSERT_EQ(shown(c), 1);
    c.gameObject().setActive(false);
    // Long enough for four turns, which would lead from 1 to 2 if hidden time counted.
    seconds(20);
    c.gameObject().setActive(true);
    EXPECT_EQ(shown(c), 1);
    seconds(5);
    EXPECT_EQ(shown(c), 2);
}

TEST_F(CrossPromotionTest, OnePictureStaysAndSoDoesItsLink) {
    CrossPromotionCard& c = card(1);
    c.gameObject().setActive(true);
    // Three turns pass, and each has to come back to index 0.
    seconds(16);
    EXPECT_EQ(shown(c), 0);
    EXPECT_EQ(c.counter(), 0);
    engine::ConsoleCapture console;
    c.DoTheTask();
    EXPECT_TRUE(console.contains("Open link: https://example.com/game0"));
}

} // namespace
} // namespace game
