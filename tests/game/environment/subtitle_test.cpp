/*
 * Plays the fixture cutscene and samples its subtitle label at chosen times, checking text, alpha
 * and colour against the clips on the track. Times count from the frame in which the cutscene is
 * switched on.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/timeline/timeline_director.h"
#include "engine/ui/text.h"
#include "tests/game/environment/environment_scene.h"

namespace game::testing {
namespace {

TEST(SubtitleTrackTest, TheLabelShowsTheLineUnderThePlayheadAtItsWeightInWhiteAndNothingBetweenLines) {
    EnvironmentScene env;
    ASSERT_TRUE(env.loaded);
    engine::Text& label = *env.object("Subtitle").getComponent<engine::Text>();
    // A second label that must keep its text through the whole cutscene.
    engine::Text& plain = *env.object("Plain").getComponent<engine::Text>();
    engine::GameObject& cut = env.object("CutScene");
    int64_t started = env.rt.headlessTicks();
    cut.setActive(true);
    EXPECT_EQ(label.text(), "") << "before the first line the label is cleared at once";
    EXPECT_FLOAT_EQ(label.alpha(), 0);

    struct Row {
        double at;
        const char* text;
        float alpha;
    };
    // "Welcome aboard." 1-3 s fading in and out over 0.5 s; "Next stop" 4-6 s; "Mind the doors."
    // 5-7 s fading in over 1 s, later in the track, so it wins where they overlap
    for (const Row& r : {Row{0.5, "", 0}, Row{1.25, "Welcome aboard.", 0.5f}, Row{2, "Welcome aboard.", 1},
                         Row{2.75, "Welcome aboard.", 0.5f}, Row{3.5, "", 0}, Row{4.5, "Next stop: the depot.", 1},
                         Row{5.25, "Mind the doors.", 0.25f}, Row{6.5, "Mind the doors.", 1}, Row{7.5, "", 0}}) {
        // Steps the frames missing up to the row's time, so the rows must stay in ascending order.
        env.rt.step(static_cast<int>(r.at * 60 + 0.5) - static_cast<int>(env.rt.headlessTicks() - started));
        SCOPED_TRACE(r.at);
        EXPECT_EQ(label.text(), r.text);
        // Alpha follows the fade: at 1.25 s a quarter second of a 0.5 s fade gives 0.5, and at
        // 5.25 s the same quarter second of a 1 s fade gives 0.25.
        EXPECT_NEAR(label.alpha(), r.alpha, 1e-4);
        EXPECT_EQ(label.color().r, 1);
        EXPECT_EQ(label.color().g, 1);
        EXPECT_EQ(label.color().b, 1);
    }
    EXPECT_EQ(plain.text(), "untouched") << "a label without rich text is not a subtitle label";
}

} // namespace
} // namespace game::testing
