/*
 * Plays a cut scene loaded from the timeline test assets and checks what it does to a camera, a
 * prop and a signal counter at exact times. Switching the CutScene object on starts its
 * TimelineDirector, and stepping the runtime advances it; switching it off stops it. The fixture
 * keeps pointers to the scene's objects, and play() must come before runTo(), which measures from
 * the tick play() stored. Further tests change the wrap mode, time scale or listeners before
 * playing, or add a custom track that logs the weights its mixer sees.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/scene_files.h"
#include "engine/timeline/activation_track.h"
#include "engine/timeline/playable_graph.h"
#include "engine/timeline/signal_track.h"
#include "engine/timeline/timeline.h"
#include "engine/timeline/timeline_components.h"
#include "engine/timeline/timeline_director.h"
#include "engine/timeline/transform_track.h"

namespace engine {
namespace {

// Lies clear of indices 0 to 4, which SceneFiles::install takes for the game's own scenes.
constexpr int kBuildIndex = 20;

// Counts the signals that reach it.
class SignalCounter : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    // Makes Hit callable by name, the way an event listener identifies its method.
    static void reflect(Reflector<SignalCounter>& r) { r.method("Hit", &SignalCounter::Hit); }
};

// A custom track whose mixer writes down the weight of every input each frame it is processed,
// and whose clips carry a number of their own into their playables.
class WeightLogClip : public TimelineClip {
public:
    // Set on the clip and copied into Data by CreatePlayable, so a change made after the playable
    // exists does not reach it.
    int tag = 0;
    struct Data : PlayableBehaviour {
        int tag = 0;
    };
    Playable& CreatePlayable(PlayableGraph& graph, GameObject&) override {
        auto data = std::make_unique<Data>();
        // The tag has to be written before the move below, which hands the data over to the graph.
        data->tag = tag;
        return graph.create(std::move(data));
    }
    static void reflect(Reflector<WeightLogClip>& r) {
        // Adds the timing fields shared by clips; without it only tag would be reflected.
        reflectTiming(r);
        r.field("tag", &WeightLogClip::tag);
    }
};

class WeightLogTrack : public TimelineTrack {
public:
    struct Frame {
        double time;
        std::vector<std::pair<int, float>> inputs; // clip tag, weight
    };
    // The log lives on the track and not in the mixer, so a test can still read it after the graph
    // has stopped.
    std::vector<Frame> frames;
    int stops = 0;

    struct Mixer : PlayableBehaviour {
        // Points back without owning, so the track has to outlive the graph that holds this mixer.
        WeightLogTrack* track;
        explicit Mixer(WeightLogTrack* t) : track(t) {}
        // Input i belongs to clip i, so a frame lists tags in clip order. The cast result is used
        // unchecked, which means that each clip under this track must be a WeightLogClip.
        void ProcessFrame(Playable& p, const FrameData& info, GameObject*) override {
            Frame f{info.time, {}};
            for (int i = 0; i < p.inputCount(); ++i)
                f.inputs.emplace_back(p.input(i)->behaviourAs<WeightLogClip::Data>()->tag, p.inputWeight(i));
            track->frames.push_back(f);
        }
        void OnGraphStop(Playable&, GameObject*) override { ++track->stops; }
    };
    Playable& CreateTrackMixer(PlayableGraph& graph, GameObject&, int inputCount) override {
        // Passing inputCount on gives the mixer one input slot per clip.
        return graph.create(std::make_unique<Mixer>(this), inputCount);
    }
    static void reflect(Reflector<WeightLogTrack>& r) { reflectBinding(r); }
};

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before the load below, because the scene file refers to these
        // types by name.
        registerTimelineComponents();
        ComponentRegistry::instance().add<SignalCounter>("SignalCounter");
        ComponentRegistry::instance().add<WeightLogClip>("WeightLogClip");
        ComponentRegistry::instance().add<WeightLogTrack>("WeightLogTrack");
        SceneFiles::install(rt, std::string(COACHLINE_SOURCE_DIR) + "/tests/engine/timeline/assets");
        rt.registerScene(kBuildIndex, "cutscene", "scenes/cutscene.json");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with null
        // pointers.
        ASSERT_TRUE(rt.loadSceneNow(kBuildIndex));
        // These pointers are looked up once and stay usable only while this scene is loaded.
        cut = rt.findObject("CutScene");
        prop = rt.findObject("Prop");
        camera = rt.findObject("Camera");
        GameObject* counterObject = rt.findObject("Counter");
        ASSERT_TRUE(cut && prop && camera && counterObject);
        director = cut->getComponent<TimelineDirector>();
        counter = counterObject->getComponent<SignalCounter>();
    }
    // Runs headless frames up to `seconds` after the cut scene was switched on.
    void runTo(double seconds) { rt.step(static_cast<int>(seconds * 60 + 0.5) - static_cast<int>(rt.headlessTicks() - started)); }
    // Stores the starting tick before switching the scene on; runTo steps the difference at 60
    // frames a second. After runTo(2.0), runTo(2.5) steps 150 - 120 = 30 frames. Times must
    // therefore not go backwards between two calls to play().
    void play() {
        started = rt.headlessTicks();
        cut->setActive(true);
    }
    Vec3 cameraAt() const { return camera->transform().position(); }

    Runtime rt;
    GameObject* cut = nullptr;
    GameObject* prop = nullptr;
    GameObject* camera = nullptr;
    TimelineDirector* director = nullptr;
    SignalCounter* counter = nullptr;
    int64_t started = 0;
};

TEST_F(TimelineTest, ACutScenePlaysWhileActiveAndSwitchesItselfOffAtItsEnd) {
    EXPECT_FALSE(director->playing());
    play();
    // No frame has been stepped yet: switching the object on starts the director immediately.
    EXPECT_TRUE(director->playing());
    EXPECT_NEAR(cameraAt().x, 0, 1e-4);

    struct Step {
        double at;
        bool propShown;
        int signals;
    };
    // The rows sit on the edges. The prop is shown from 1.0 inclusive to 3.0 exclusive, and the
    // signal at 2.5 fires in the frame that reaches it, then not again.
    for (const Step& s : {Step{0.5, false, 0}, Step{1.0, true, 0}, Step{2.0, true, 0}, Step{2.5, true, 1},
                          Step{2.9, true, 1}, Step{3.0, false, 1}, Step{3.9, false, 1}}) {
        runTo(s.at);
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(director->time(), s.at, 1e-6);
        EXPECT_EQ(prop->activeSelf(), s.propShown);
        EXPECT_EQ(counter->hits, s.signals);
        EXPECT_TRUE(cut->activeSelf());
    }
    // Reaching the end at 4 s switches off the CutScene object itself, not just the director.
    runTo(4.0);
    EXPECT_FALSE(cut->activeSelf());
    EXPECT_FALSE(director->playing());
    // the last frame evaluated was the end: the second shot's end pose
    EXPECT_NEAR(glm::length(cameraAt() - Vec3(0, 20, 30)), 0, 1e-3);

    // switched on again it starts over, and its signal fires again
    play();
    runTo(2.6);
    // The counter is not reset between the two runs, so 2 means one hit from each.
    EXPECT_EQ(counter->hits, 2);
    EXPECT_NEAR(director->time(), 2.6, 1e-6);
}

TEST_F(TimelineTest, OverlappingShotsAreBlendedByTheWeightsTheirEasesGive) {
    play();
    // 0.5 s: only shot 1, a quarter of the way
    runTo(0.5);
    // The first shot moves x from 0 to 10 in 2 s, so 0.5 s gives 10 * 0.25 = 2.5.
    EXPECT_NEAR(cameraAt().x, 2.5, 1e-3);
    EXPECT_NEAR(cameraAt().y, 0, 1e-3);
    // 1.5 s: shot 1 half eased out (weight 0.5 at x = 7.5), shot 2 half eased in (weight 0.5 at
    // y = 20, z = 5): the mixer averages them by weight
    runTo(1.5);
    // The second shot has x = 0, so x is 0.5 * 7.5 + 0.5 * 0 = 3.75. In the same way y is 0.5 * 20
    // = 10 and z is 0.5 * 5 = 2.5.
    EXPECT_NEAR(cameraAt().x, 3.75, 1e-3);
    EXPECT_NEAR(cameraAt().y, 10, 1e-3);
    EXPECT_NEAR(cameraAt().z, 2.5, 1e-3);
    // 3 s: shot 2 alone, two thirds of the way and of its turn
    runTo(3.0);
    // The second shot runs from 1 s to 4 s, so at 3 s it is 2/3 done: z = 30 * 2/3 = 20, and a
    // turn of 90 degrees has reached 60.
    EXPECT_NEAR(glm::length(cameraAt() - Vec3(0, 20, 20)), 0, 1e-3);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 60, 0.05);
}

TEST_F(TimelineTest, ClipWeightsRampOverTheirEasesAndAreZeroOutsideTheClip) {
    // The camera merely holds this clip; weightAt is called directly and no timeline plays it.
    TransformClip& clip = camera->addComponent<TransformClip>();
    clip.startTime = 2;
    clip.duration = 4;
    clip.easeInDuration = 1;
    clip.easeOutDuration = 2;
    struct Row {
        double time;
        float weight;
    };
    // The clip covers 2 to 6, easing in until 3 and out from 4. At 2.25 the weight is 0.25 / 1 =
    // 0.25, at 5 it is (6 - 5) / 2 = 0.5, and at 5.9 it is 0.1 / 2 = 0.05.
    for (const Row& r : {Row{1.99, 0}, Row{2, 0}, Row{2.25, 0.25f}, Row{3, 1}, Row{4, 1}, Row{5, 0.5f}, Row{5.9, 0.05f},
                         Row{6, 0}, Row{7, 0}}) {
        SCOPED_TRACE(r.time);
        EXPECT_NEAR(clip.weightAt(r.time), r.weight, 1e-5);
    }
    // Without eases the edges are hard: the start time belongs to the clip and the end time does
    // not, so of two adjoining clips only one counts at the seam.
    clip.easeInDuration = clip.easeOutDuration = 0;
    EXPECT_FLOAT_EQ(clip.weightAt(2), 1);
    EXPECT_FLOAT_EQ(clip.weightAt(5.99), 1);
    EXPECT_FLOAT_EQ(clip.weightAt(6), 0);
    // the timeline's final frame holds a clip that ends with it
    EXPECT_FLOAT_EQ(clip.weightAt(6, true), 1);
    // The flag extends the clip to its exact end time and no further.
    EXPECT_FLOAT_EQ(clip.weightAt(6.5, true), 0);
}

TEST_F(TimelineTest, AtTimeScaleZeroAGameTimeTimelineStandsStillAndAnUnscaledOneRunsOn) {
    struct Case {
        DirectorUpdateMode mode;
        double timeAfterPause;
        bool propShown;
    };
    // Both cases run 0.5 s normally, then 2 s at scale 0. Game time stays at 0.5, before the prop
    // appears at 1 s; unscaled time reaches 2.5, with the prop shown.
    for (const Case& c : {Case{DirectorUpdateMode::GameTime, 0.5, false}, Case{DirectorUpdateMode::UnscaledGameTime, 2.5, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The previous case leaves the scene switched on, and play() only starts it anew if it was
        // off.
        cut->setActive(false);
        rt.time().setTimeScale(1);
        director->timeUpdateMode = c.mode;
        play();
        runTo(0.5);
        rt.time().setTimeScale(0);
        // runTo counts frames and not game time, so 120 frames are stepped even while the scale is
        // 0.
        runTo(2.5);
        EXPECT_NEAR(director->time(), c.timeAfterPause, 1e-6);
        EXPECT_EQ(prop->activeSelf(), c.propShown);
        EXPECT_TRUE(cut->activeSelf());
        rt.time().setTimeScale(1);
        runTo(3.5);
        // At normal speed both modes gain one second, to 1.5 and 3.5. Both stay below the 4 s end,
        // where the scene would switch itself off.
        EXPECT_NEAR(director->time(), c.timeAfterPause + 1, 1e-6);
    }
}

TEST_F(TimelineTest, SwitchedOffEarlyItStopsWithoutFinishingAndTheTrackLeavesItsObjectAsAsked) {
    struct Case {
        ActivationPostPlayback post;
        bool propAfter;
    };
    // The prop is off before playing and on at 2 s when the scene is cut short. LeaveAsIs
    // therefore keeps it on, Revert brings back the earlier off state, and the last two force a
    // state.
    for (const Case& c : {Case{ActivationPostPlayback::LeaveAsIs, true}, Case{ActivationPostPlayback::Revert, false},
                          Case{ActivationPostPlayback::Inactive, false}, Case{ActivationPostPlayback::Active, true}}) {
        SCOPED_TRACE(static_cast<int>(c.post));
        // LeaveAsIs leaves the prop on, which would change what Revert restores in the next case.
        prop->setActive(false);
        auto* track = rt.findObject("CutScene/Timeline/PropTrack")->getComponent<ActivationTrack>();
        track->postPlaybackState = c.post;
        play();
        runTo(2);
        ASSERT_TRUE(prop->activeSelf());
        cut->setActive(false);
        EXPECT_FALSE(director->playing());
        EXPECT_EQ(prop->activeSelf(), c.propAfter);
        // Another 120 frames would carry a director that was still running past the signal at 2.5
        // s and to the end at 4 s, so the unchanged prop and zero hits show that it really
        // stopped.
        rt.step(120);
        EXPECT_EQ(prop->activeSelf(), c.propAfter);
        EXPECT_EQ(counter->hits, 0);
    }
}

TEST_F(TimelineTest, LoopStartsOverAndFiresItsSignalsAgainWhileHoldKeepsTheLastFrame) {
    director->extrapolationMode = DirectorWrapMode::Loop;
    play();
    runTo(4.5);
    EXPECT_TRUE(cut->activeSelf());
    // The timeline lasts 4 s, so 4.5 s wraps to 0.5, and 6.6 s below wraps to 2.6.
    EXPECT_NEAR(director->time(), 0.5, 1e-6);
    EXPECT_FALSE(prop->activeSelf());
    runTo(6.6);
    // One hit at 2.5 s and one at 6.5 s, when the second round passes the same signal.
    EXPECT_EQ(counter->hits, 2);
    EXPECT_NEAR(director->time(), 2.6, 1e-6);

    cut->setActive(false);
    director->extrapolationMode = DirectorWrapMode::Hold;
    play();
    // Five seconds past the end, Hold still counts as playing and the camera keeps the second
    // shot's end pose.
    runTo(9);
    EXPECT_TRUE(cut->activeSelf());
    EXPECT_TRUE(director->playing());
    EXPECT_NEAR(glm::length(cameraAt() - Vec3(0, 20, 30)), 0, 1e-3);
}

TEST_F(TimelineTest, ASignalThatSwitchesTheCutSceneOffStopsItSafelyInTheMiddleOfAFrame) {
    auto* ring = rt.findObject("CutScene/Timeline/Signals/Ring")->getComponent<SignalClip>();
    EventListener off;
    // Describes a call of SetActive(false) on the CutScene object, made by name with a constant
    // argument. It switches the director off from inside its own frame.
    off.target = cut;
    off.component = "GameObject";
    off.method = "SetActive";
    off.arg.kind = ArgKind::Bool;
    off.arg.b = false;
    // Placed in front so that it runs before the counting listener; the hit counted below then
    // shows that the rest of the list was still walked.
    ring->onSignal.listeners.insert(ring->onSignal.listeners.begin(), off);
    play();
    runTo(2.5);
    EXPECT_FALSE(cut->activeSelf());
    EXPECT_FALSE(director->playing());
    // the signal's later listeners still ran; nothing fires after the stop
    EXPECT_EQ(counter->hits, 1);
    runTo(5);
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(TimelineTest, ACustomTrackGetsOnePlayablePerClipInOrderAndItsMixerReadsTheirWeights) {
    GameObject& track = rt.activeScene().createObject("LogTrack");
    // The place in the hierarchy makes this a track of the timeline, and the clips below become
    // its clips by being its children. The tree is finished before play() starts the director.
    track.transform().setParent(&rt.findObject("CutScene/Timeline")->transform());
    auto& log = track.addComponent<WeightLogTrack>();
    for (int tag : {7, 8}) {
        GameObject& c = rt.activeScene().createObject("Clip" + std::to_string(tag));
        c.transform().setParent(&track.transform());
        auto& clip = c.addComponent<WeightLogClip>();
        clip.tag = tag;
        // Clip 7 covers 0 to 2 without an ease and clip 8 covers 1 to 3 with a one-second ease-in.
        // At 1.5 s the weights are 1 and 0.5 / 1 = 0.5; the mixer sees them as they are, not
        // scaled to a sum of 1.
        clip.startTime = tag == 7 ? 0.f : 1.f;
        clip.duration = 2;
        clip.easeInDuration = tag == 7 ? 0.f : 1.f;
    }
    play();
    runTo(1.5);
    // Fatal, because back() and front() on an empty vector are undefined.
    ASSERT_FALSE(log.frames.empty());
    const auto& last = log.frames.back();
    EXPECT_NEAR(last.time, 1.5, 1e-6);
    ASSERT_EQ(last.inputs.size(), 2u);
    EXPECT_EQ(last.inputs[0].first, 7);
    EXPECT_FLOAT_EQ(last.inputs[0].second, 1);
    EXPECT_EQ(last.inputs[1].first, 8);
    EXPECT_NEAR(last.inputs[1].second, 0.5, 1e-5);
    EXPECT_EQ(log.frames.front().time, 0); // the first frame is evaluated as it starts
    cut->setActive(false);
    // The stop reaches the mixer within setActive(false), with no further step, and exactly once.
    EXPECT_EQ(log.stops, 1);
}

} // namespace
} // namespace engine
