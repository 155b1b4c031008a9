/*
 * Tests the state the game shares between scenes: the static play values, the stored counters, the
 * start argument, the sound service, the race badges and the coin label. The play values are
 * statics and the counters sit in the store, and both begin afresh with a new Runtime, so tests
 * and table rows that depend on them start from one. The component tests build their objects by
 * hand, set the fields a scene would normally fill in, and then step the runtime, switch the
 * object on or call the component directly before they check the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/state/GameManager.h"
#include "game/state/ShowCoins.h"
#include "game/state/constant.h"
#include "game/state/soundManager.h"
#include "game/state/start_argument.h"

namespace game {
namespace {

class StateTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test in this group gets its
    // own run and an empty store.
    engine::Runtime rt;
};

// Each runtime is one run of the game: the play state starts it at the app's start values
// whatever the run before left, and the store of the new run is a fresh one.
TEST(PlayState, EveryRunStartsAtTheStartValues) {
    {
        // The block ends this run before the next begins, so what follows must hold after a
        // finished run has left other values in the statics.
        engine::Runtime first;
        constant::currentLevel = 7;
        constant::currentPlayer = 4;
        constant::currentMode = 3;
        constant::additiveSceneDayNightIndex = 4;
        constant::selectedtexurecolor = 2;
        constant::isLevelSelectionFromGamePlay = true;
        constant::setPrefValue(constant::coins, 500);
    }
    engine::Runtime next;
    // The start values are not all zero: the level begins at 1 and the environment index at 3, so
    // a plain clearing of the statics would fail here.
    EXPECT_EQ(constant::currentLevel, 1);
    EXPECT_EQ(constant::currentPlayer, 0);
    EXPECT_EQ(constant::currentMode, 0);
    EXPECT_EQ(constant::additiveSceneDayNightIndex, 3);
    EXPECT_EQ(constant::selectedtexurecolor, 0);
    EXPECT_FALSE(constant::isLevelSelectionFromGamePlay);
    EXPECT_EQ(constant::getPrefValue(constant::coins), 0);
}

// The getter takes a name alone, a name with one number, or a name with level and mode. One
// neighbouring entry is written first, level 1 of mode 1 under "unlocklevel11", to show that
// asking for "unlocklevel1" or "unlocklevel101" does not pick it up.
TEST_F(StateTest, EveryFormOfGetterReadsAMissingKeyAsZero) {
    constant::setPrefValue(constant::unlockLevel, 1, 1, 1);
    EXPECT_EQ(constant::getPrefValue(constant::coins), 0);
    EXPECT_EQ(constant::getPrefValue(constant::unlockCharcter, 6), 0);
    EXPECT_EQ(constant::getPrefValue(constant::unlockLevel, 1), 0) << "the mode progress is not the level lock";
    EXPECT_EQ(constant::getPrefValue(constant::unlockLevel, 10, 1), 0);
    EXPECT_EQ(constant::getPrefValue(constant::Mode, 1), 0);
}

// The setter's last argument is the value, and the numbers before it are appended to the name.
// Level 10 in mode 1 becomes "unlocklevel101" and level 1 in mode 2 becomes "unlocklevel12". With
// the digits run together, level and mode stay distinguishable as long as the mode has one digit.
TEST_F(StateTest, CompositeKeysPutTheLevelBeforeTheModeWithoutSeparators) {
    constant::setPrefValue(constant::unlockLevel, 10, 1, 1);
    constant::setPrefValue(constant::unlockLevel, 1, 2, 1);
    constant::setPrefValue(constant::unlockCharcter, 1, 3);
    constant::setPrefValue(constant::coins, 250);
    // Reading by the literal text pins the spelling of the stored keys. The game's own getter
    // would also pass if it and the setter changed together, yet progress already saved would no
    // longer be found.
    EXPECT_EQ(engine::Prefs::getInt("unlocklevel101"), 1);
    EXPECT_EQ(engine::Prefs::getInt("unlocklevel12"), 1);
    EXPECT_EQ(engine::Prefs::getInt("unlockCharcter3"), 1);
    EXPECT_EQ(engine::Prefs::getInt("Coins"), 250);
    EXPECT_EQ(constant::getPrefValue(constant::unlockLevel, 10, 1), 1);
    EXPECT_EQ(constant::getPrefValue(constant::unlockCharcter, 3), 1);
    EXPECT_EQ(constant::getPrefValue(constant::coins), 250);
    EXPECT_EQ(constant::getPrefValue(constant::Mode, 1), 0) << "a missing key reads 0";
    EXPECT_FALSE(engine::Prefs::hasKey("unlocklevel1")) << "nothing else was written";
}

TEST_F(StateTest, TheStartArgumentWritesThePlayStateOrNamesWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error; // part of the message; nullptr when valid
        // Read only in rows without an error; the others fill them with zeros.
        int mode, level, bus, environment;
    };
    // The upper limits are tried from both sides: level 11 and bus 6 pass, level 12 and bus 7 do
    // not. Spaces are not trimmed, so " 2" is refused as a number. Mode 1 selects environment 3
    // and mode 2 selects 4.
    const Case cases[] = {
        {"1,5,1", nullptr, 1, 5, 1, 3},
        {"2,11,6", nullptr, 2, 11, 6, 4},
        {"3,1,3", nullptr, 3, 1, 3, 3},
        {"4,1,1", "the mode must be from 1 to 3, got 4", 0, 0, 0, 0},
        {"1,12,1", "the level must be from 1 to 11, got 12", 0, 0, 0, 0},
        {"1,0,1", "the level must be from 1 to 11, got 0", 0, 0, 0, 0},
        {"1,1,7", "the bus must be from 1 to 6, got 7", 0, 0, 0, 0},
        {"1,x,1", "the level \"x\" is not a whole number", 0, 0, 0, 0},
        {"1,2", "expected MODE,LEVEL,BUS", 0, 0, 0, 0},
        {"1,2,3,4", "expected MODE,LEVEL,BUS", 0, 0, 0, 0},
        {"", "expected MODE,LEVEL,BUS", 0, 0, 0, 0},
        {"1, 2,3", "the level \" 2\" is not a whole number", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A runtime for each row puts the statics back to their start values, so a refused row
        // cannot show what an accepted row wrote before it.
        engine::Runtime run;
        // Set to something other than the start value 3, so that mode 1 has to write its 3 and a
        // refused argument can be seen to leave the 4 alone.
        constant::additiveSceneDayNightIndex = 4;
        std::string error;
        bool ok = applyStartArgument(c.text, error);
        EXPECT_EQ(ok, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos) << "names the argument: " << error;
            // A refusal writes nothing at all, not even the parts that were valid: "1,12,1" has a
            // good mode, but the mode stays 0. The argument must therefore be checked in full
            // before the first assignment.
            EXPECT_EQ(constant::currentMode, 0);
            EXPECT_EQ(constant::currentLevel, 1);
            EXPECT_EQ(constant::currentPlayer, 0);
            EXPECT_EQ(constant::additiveSceneDayNightIndex, 4);
        } else {
            EXPECT_EQ(constant::currentMode, c.mode);
            EXPECT_EQ(constant::currentLevel, c.level);
            EXPECT_EQ(constant::currentPlayer, c.bus);
            // Racing leaves the environment to the gameplay scene's own draw.
            EXPECT_EQ(constant::additiveSceneDayNightIndex, c.mode == 3 ? 4 : c.environment);
        }
    }
}

// Two scenes each bring a sound service. The later one must give way, so that the shared instance
// keeps pointing at the first and its source.
TEST_F(StateTest, ASecondSoundServiceRemovesItselfAndTheFirstKeepsPlaying) {
    auto click = std::make_shared<engine::AudioClip>("first-click", 0.1);
    auto& first = rt.createScene("boot").createObject("Sound");
    auto& firstSource = first.addComponent<engine::AudioSource>();
    auto& firstService = first.addComponent<soundManager>();
    firstService.source = &firstSource;
    firstService.click = click;
    rt.step(1);

    auto& second = rt.createScene("menu").createObject("Sound");
    auto& secondSource = second.addComponent<engine::AudioSource>();
    auto& secondService = second.addComponent<soundManager>();
    secondService.source = &secondSource;
    // The different clip name lets the play record tell which of the two services answered.
    secondService.click = std::make_shared<engine::AudioClip>("second-click", 0.1);
    // The checks wait for a step, so a removal that is put off to the end of the frame counts as
    // well.
    rt.step(1);

    EXPECT_EQ(soundManager::instance.get(), &firstService);
    EXPECT_EQ(rt.findObjectsOfType<soundManager>().size(), 1u);
    soundManager::instance->Click();
    // Playing no clip must be harmless and leave no record, so the list below holds just the
    // click.
    soundManager::instance->PlayClip(nullptr);
    auto& played = rt.service<engine::AudioSystem>().silent()->played();
    // The count is asserted, not merely expected, because the next lines index the first entry.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "first-click");
    EXPECT_TRUE(played[0].oneShot);
}

// The arguments are distances, so the smaller one earns the first badge: 3 against 5 gives the
// player "pos1". The comparison is strict, so 5 against 5 gives "pos2".
TEST_F(StateTest, RaceBadgesGoToTheNearerBusAndATieGoesToTheOpponent) {
    auto& scene = rt.createScene("gameplay");
    auto& registry = scene.createObject("Registry").addComponent<GameManager>();
    auto& player = scene.createObject("PlayerBadge").addComponent<engine::SpriteRenderer>();
    auto& opponent = scene.createObject("OpponentBadge").addComponent<engine::SpriteRenderer>();
    registry.pos1 = std::make_shared<engine::Sprite>("pos1", engine::Vec2{1, 1});
    registry.pos2 = std::make_shared<engine::Sprite>("pos2", engine::Vec2{1, 1});
    registry.player = &player;
    registry.oppnent = &opponent;
    // The shared instance is already set once the component is added, before any step.
    EXPECT_EQ(GameManager::instance.get(), &registry);
    struct Case {
        float player, opponent;
        const char* playerBadge;
    };
    for (const Case& c : {Case{3, 5, "pos1"}, Case{5, 5, "pos2"}, Case{7, 5, "pos2"}}) {
        registry.makeDecisionTo(c.player, c.opponent);
        EXPECT_EQ(player.sprite->path(), c.playerBadge) << c.player << " vs " << c.opponent;
        EXPECT_NE(opponent.sprite, player.sprite);
    }
    // The player holds "pos2" from the last case. Distances 1 and 9 would earn "pos1", so an
    // unchanged badge shows that the call did nothing.
    registry.pos1 = nullptr;
    registry.makeDecisionTo(1, 9);
    EXPECT_EQ(player.sprite->path(), "pos2") << "without both badges nothing changes";
    registry.disableSprite();
    // The whole badge objects are switched off, not just their renderers.
    EXPECT_FALSE(player.gameObject().activeSelf());
    EXPECT_FALSE(opponent.gameObject().activeSelf());
}

TEST_F(StateTest, TheCoinLabelShowsTheBalanceWithItsSign) {
    engine::Prefs::setInt("Coins", -30);
    auto& object = rt.createScene("menu").createObject("Coins");
    auto& label = object.addComponent<engine::Text>();
    // The object is switched off while the component is added, so its label can be set first.
    // Switching it on then fills the label at once, without a step; on an active object that
    // moment could pass with no label set.
    object.setActive(false);
    object.addComponent<ShowCoins>().coinsTxt = &label;
    object.setActive(true);
    EXPECT_EQ(label.text(), "-30");
    engine::Prefs::setInt("Coins", 170);
    // After the balance changes the label is brought up to date by an explicit call, which reads
    // the store again.
    object.getComponent<ShowCoins>()->showCoins();
    EXPECT_EQ(label.text(), "170");
}

} // namespace
} // namespace game
