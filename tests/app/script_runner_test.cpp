/*
 * Plays short scripts against a small scene and checks how each run ends. The helper run() parses
 * the text, then alternates ScriptRunner::advance with rt.step() until the runner stops or the
 * frame limit is reached. Effects are read back from what scene and script share: the label's
 * text, the counter and the stored prefs. A failed run is compared by its whole message, with
 * line, step and reason. A test that needs a hook has to set it before run(), which hands hooks to
 * the runner when it builds it.
 */
#include <gtest/gtest.h>

#include "app/automation.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace coachline {
namespace {

// A stand-in for a game component: one bindable method, one field, a key it watches.
class Counter : public engine::Component {
public:
    int count = 0;
    bool sawHorn = false;
    void add(int n) { count += n; }
    // The |= keeps the flag once the key was seen down, so a test can ask after the run, when the
    // hold has already let go of it.
    void update() override { sawHorn |= engine::Input::current().getKey("h"); }
    static void reflect(engine::Reflector<Counter>& r) { r.field("count", &Counter::count).method("Add", &Counter::add); }
};

struct ScriptFixture : ::testing::Test {
    engine::Runtime rt;
    // These three point into the scene made in SetUp and own nothing.
    engine::GameObject* ok = nullptr;
    engine::GameObject* label = nullptr;
    Counter* counter = nullptr;
    ScriptRunner::Hooks hooks;

    void SetUp() override {
        engine::registerUiComponents();
        // Has to come before parsing, where Counter.Add and Counter.count are looked up.
        engine::ComponentRegistry::instance().add<Counter>("Counter");
        auto& scene = rt.createScene("ui");
        auto& canvas = scene.createObject("Canvas", std::make_unique<engine::RectTransform>());
        auto& panel = scene.createObject("Start Panel", std::make_unique<engine::RectTransform>());
        // The parents make the paths scripts use: OK below Start Panel below Canvas is
        // "Canvas/Start Panel/OK", quoted in scripts because of its space.
        panel.transform().setParent(&canvas.transform());
        ok = &scene.createObject("OK", std::make_unique<engine::RectTransform>());
        ok->transform().setParent(&panel.transform());
        auto& button = ok->addComponent<engine::Button>();
        label = &scene.createObject("Label", std::make_unique<engine::RectTransform>());
        label->transform().setParent(&canvas.transform());
        auto& text = label->addComponent<engine::Text>();
        text.setText("Press OK");
        // The capture refers to the Text component itself, which lives on in the scene after SetUp
        // returns. The changed label is how the tests tell that a click arrived.
        button.onClick().addListener([&text] { text.setText("Level 5 of 11"); });
        counter = &scene.createObject("Counter").addComponent<Counter>();
        engine::Prefs::setInt("Coins", 250);
        engine::Prefs::setString("Name", "Driver one");
    }

    // Returns Running if the script is not done after maxFrames; 600 frames of 1/60 s are 10 s of
    // game time.
    ScriptRunner::Status run(const std::string& text, std::string& failure, int maxFrames = 600) {
        std::string error;
        auto steps = parseScript(text, "t.script", error);
        if (!steps) {
            // A text that does not parse is a mistake in the test itself, so it is reported here
            // and failure is left as it was.
            ADD_FAILURE() << error;
            return ScriptRunner::Status::Failed;
        }
        ScriptRunner runner(std::move(*steps), "t.script", hooks);
        // The runner goes first and a frame follows only while it is Running, so no frame is
        // stepped after the script has ended.
        for (int i = 0; i < maxFrames && runner.advance(rt) == ScriptRunner::Status::Running; ++i) rt.step();
        failure = runner.failure();
        return runner.status();
    }
};

TEST_F(ScriptFixture, APassingScriptDrivesTheGame) {
    std::string failure;
    auto status = run("expect-text Canvas/Label Press OK\n"
                      "click \"Canvas/Start Panel/OK\"\n"
                      "expect-text Canvas/Label Level 5 of 11\n"
                      "call Counter.Add 3\n"
                      "expect-field Counter.count 3\n"
                      "expect-pref Coins 250\n"
                      "expect-pref Name Driver one\n"
                      "hold h 0.5\n"
                      "expect-active \"Canvas/Start Panel\"\n"
                      "wait 1\n",
                      failure);
    EXPECT_EQ(status, ScriptRunner::Status::Passed) << failure;
    EXPECT_TRUE(counter->sawHorn);
    // The script has no release line: hold lets go of the key when its time is over.
    EXPECT_FALSE(engine::Input::of(rt).getKey("h"));
    // 0.5 s of hold and 1 s of wait. The tolerance of 0.05 s is three frames of 1/60 s, which is
    // all the other steps may take together.
    EXPECT_NEAR(rt.time().realtimeSinceStartup(), 1.5, 0.05);
}

TEST_F(ScriptFixture, QuitStopsTheRunAndPasses) {
    std::string failure;
    // The second line would fail if it were reached, as the label shows "Press OK"; Passed
    // therefore means that quit ended the script before it.
    EXPECT_EQ(run("quit\nexpect-text Canvas/Label never\n", failure), ScriptRunner::Status::Passed);
    EXPECT_TRUE(rt.quitRequested());
}

struct FailingStep {
    std::string script;
    std::string failure;
};
void PrintTo(const FailingStep& c, std::ostream* os) { *os << ::testing::PrintToString(c.script); }

// gtest builds a new fixture for each row, so each starts with the counter at 0 and the label at
// "Press OK", whatever ran before.
class FailingSteps : public ScriptFixture, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailingSteps, StopAtTheFirstFailureNamingLineAndReason) {
    std::string failure;
    EXPECT_EQ(run(GetParam().script, failure), ScriptRunner::Status::Failed);
    EXPECT_EQ(failure, GetParam().failure);
}

// The message repeats the step without its quotes and with control bytes escaped, then gives the
// reason. Prefs are compared whole, so "Driver" does not match "Driver one". No hook is set in
// these rows, which is why ad close finds no ad layer.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingSteps,
    ::testing::Values(
        FailingStep{"wait 0.1\nclick Canvas/Nowhere\n", "t.script line 2: click Canvas/Nowhere: no object at that path"},
        FailingStep{"click Canvas/Label\n", "t.script line 1: click Canvas/Label: the object has no button"},
        FailingStep{"expect-text Canvas/Label Something else\n",
                    "t.script line 1: expect-text Canvas/Label Something else: the label shows \"Press OK\""},
        FailingStep{"expect-pref Coins 10\n", "t.script line 1: expect-pref Coins 10: the stored value is 250"},
        FailingStep{"expect-pref Missing 0\n", "t.script line 1: expect-pref Missing 0: no such key is stored"},
        FailingStep{"expect-pref Name Driver\n", "t.script line 1: expect-pref Name Driver: the stored value is Driver one"},
        FailingStep{"expect-text Canvas/Label \"Press\x01\"\n",
                    "t.script line 1: expect-text Canvas/Label Press\\x01: the label shows \"Press OK\""},
        FailingStep{"expect-log hello\n", "t.script line 1: expect-log hello: no such line has been written"},
        FailingStep{"expect-field Counter.count 2\n", "t.script line 1: expect-field Counter.count 2: the field is 0"},
        FailingStep{"expect-inactive Canvas/Label\n", "t.script line 1: expect-inactive Canvas/Label: the object is active"},
        FailingStep{"ad close\n", "t.script line 1: ad close: there is no ad layer in this build"},
        FailingStep{"screenshot a.png\n",
                    "t.script line 1: screenshot a.png: screenshots need a window (run without --headless)"}));

TEST_F(ScriptFixture, ClickRefusesInactiveAndNonInteractableButtons) {
    std::string failure;
    ok->getComponent<engine::Button>()->setInteractable(false);
    EXPECT_EQ(run("click \"Canvas/Start Panel/OK\"\n", failure), ScriptRunner::Status::Failed);
    EXPECT_EQ(failure, "t.script line 1: click Canvas/Start Panel/OK: the button is not interactable");
    // Only the parent is switched off, and the button is still not interactable. The new message
    // shows that a parent's state counts and that activity is checked before interactability.
    ok->transform().parent()->gameObject().setActive(false);
    EXPECT_EQ(run("click \"Canvas/Start Panel/OK\"\n", failure), ScriptRunner::Status::Failed);
    EXPECT_EQ(failure, "t.script line 1: click Canvas/Start Panel/OK: the object is not active");
    EXPECT_EQ(label->getComponent<engine::Text>()->text(), "Press OK");
}

// Headless as in the window: a full-screen ad takes every click until it is closed.
TEST_F(ScriptFixture, GameButtonsTakeNoClickWhileAFullScreenAdIsUp) {
    auto& sdk = engine::ads::AdsSdk::of(rt);
    // The right side of || runs only if close() returns false: it sets the message, and the comma
    // makes the result false. On success error is not touched.
    hooks.closeAd = [&sdk](std::string& error) { return sdk.network().close() || (error = "no ad", false); };
    auto ad = engine::ads::InterstitialAd::create(sdk, "unit/i");
    ad->loadAd({});
    // Gives the ad a second of game time to load before it is shown; the ASSERT below makes sure
    // that it really is up.
    rt.runFor(1);
    ad->show();
    rt.step();
    ASSERT_TRUE(sdk.network().fullScreenAd());

    std::string failure;
    EXPECT_EQ(run("click \"Canvas/Start Panel/OK\"\n", failure), ScriptRunner::Status::Failed);
    EXPECT_EQ(failure, "t.script line 1: click Canvas/Start Panel/OK: a full-screen ad covers the game's buttons (ad close first)");
    EXPECT_EQ(label->getComponent<engine::Text>()->text(), "Press OK");

    // The ad is still up from the run before, since a refused click does not close it. With ad
    // close first, the same click reaches the button.
    EXPECT_EQ(run("ad close\nclick \"Canvas/Start Panel/OK\"\n", failure), ScriptRunner::Status::Passed) << failure;
    EXPECT_EQ(label->getComponent<engine::Text>()->text(), "Level 5 of 11");
}

TEST_F(ScriptFixture, ExpectLogSeesLinesWrittenDuringTheRun) {
    std::string error;
    auto steps = parseScript("wait 0.1\nexpect-log the engine starts\n", "t.script", error);
    ScriptRunner runner(std::move(*steps), "t.script", {});
    // Built by hand instead of through run(), because the line has to be logged after the runner
    // has started and while the wait is still going on. The 20 frames below are about 0.33 s,
    // enough for the 0.1 s.
    runner.advance(rt);
    engine::Console::log("the engine starts");
    for (int i = 0; i < 20 && runner.advance(rt) == ScriptRunner::Status::Running; ++i) rt.step();
    EXPECT_EQ(runner.status(), ScriptRunner::Status::Passed) << runner.failure();
}

} // namespace
} // namespace coachline
