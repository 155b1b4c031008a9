/*
 * Turns a timeline asset into a graph of playables and drives it from the clock. Play builds one
 * mixer per track with one input per clip; update then works out the time, and evaluate hands
 * weights and local times to the mixers before each processes its frame. Time is an anchor pair,
 * base_ and clockAtBase_, which Play, setTime, Resume and looping set again. graph_ doubles as the
 * playing flag. A stop asked for in the middle of evaluate is put off until the walk over the
 * outputs is left.
 */
#include "engine/timeline/timeline_director.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/timeline/playable_graph.h"
#include "engine/timeline/timeline.h"
#include "engine/timeline/timeline_clip.h"
#include "engine/timeline/timeline_track.h"

namespace engine {

// Defined here rather than in the header because destroying graph_ needs the full PlayableGraph
// type, which the header only forward-declares.
TimelineDirector::TimelineDirector() = default;
TimelineDirector::~TimelineDirector() = default;

double TimelineDirector::clock() const {
    const Time& t = gameObject().runtime().time();
    return timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? t.realtimeSinceStartup() : t.time();
}

double TimelineDirector::time() const {
    if (!graph_) return 0;
    // Anchored at base_ 2 with clockAtBase_ 10, a clock of 13.5 gives 5.5. While paused the clock
    // is left out and base_ alone is the time.
    return paused_ ? base_ : base_ + (clock() - clockAtBase_);
}

void TimelineDirector::build() {
    graph_ = std::make_unique<PlayableGraph>();
    outputs_.clear();
    Timeline* timeline = playableAsset.get();
    // Without an asset the graph stays empty but exists, so the director still counts as playing
    // until update finds the length 0 reached.
    if (!timeline) return;
    for (TimelineTrack* track : timeline->tracks()) {
        Output out;
        out.track = track;
        std::vector<TimelineClip*> clips = track->clips();
        out.mixer = &track->CreateTrackMixer(*graph_, gameObject(), static_cast<int>(clips.size()));
        for (size_t i = 0; i < clips.size(); ++i) {
            out.clips.emplace_back(clips[i]);
            // Input port i belongs to out.clips[i]; evaluate relies on the two sharing an index.
            out.mixer->connect(static_cast<int>(i), clips[i]->CreatePlayable(*graph_, gameObject()));
        }
        outputs_.push_back(std::move(out));
    }
}

void TimelineDirector::Play() {
    // Calling this on a running timeline does not restart it: it resumes a paused one and
    // otherwise changes nothing.
    if (graph_) {
        Resume();
        return;
    }
    build();
    paused_ = false;
    base_ = initialTime;
    // The anchor is read after build, so time spent building is not counted. With last_ equal to
    // the start time, the first frame gets a delta of 0.
    clockAtBase_ = clock();
    last_ = initialTime;
    evaluate(initialTime);
}

void TimelineDirector::Stop() {
    if (!graph_) return;
    if (evaluating_) {
        // a clip's own action stopped us: finish the frame's walk over the tracks first
        stopRequested_ = true;
        return;
    }
    teardown();
}

void TimelineDirector::teardown() {
    // The members are emptied before any OnGraphStop runs, so a behaviour that asks sees a stopped
    // director, and a Play from there builds into fresh members. The local graph keeps the mixers
    // alive until the loop is done.
    std::unique_ptr<PlayableGraph> graph = std::move(graph_);
    std::vector<Output> outputs = std::move(outputs_);
    outputs_.clear();
    paused_ = false;
    stopRequested_ = false;
    for (Output& out : outputs)
        if (TimelineTrack* track = out.track.get()) out.mixer->behaviour().OnGraphStop(*out.mixer, track->binding.get());
}

void TimelineDirector::Pause() {
    if (!graph_ || paused_) return;
    // The time must be taken before paused_ is set, since time() returns the old base_ once it is.
    base_ = time();
    paused_ = true;
}

void TimelineDirector::Resume() {
    if (!graph_ || !paused_) return;
    paused_ = false;
    // Moving the clock anchor to now leaves the paused span out of the timeline's time.
    clockAtBase_ = clock();
}

void TimelineDirector::setTime(double t) {
    if (!graph_) return;
    // This works while paused as well: the new time is shown and stays put until Resume.
    base_ = t;
    clockAtBase_ = clock();
    evaluate(t);
}

void TimelineDirector::evaluate(double t, bool final) {
    // The second value is the step since the last evaluation. It is negative after a jump back or
    // a loop, such as 4.9 to 0.1 giving -4.8.
    FrameData info{t, t - last_};
    evaluating_ = true;
    for (Output& out : outputs_) {
        if (stopRequested_) break;
        TimelineTrack* track = out.track.get();
        if (!track || track->muted) continue;
        for (size_t i = 0; i < out.clips.size(); ++i) {
            TimelineClip* clip = out.clips[i].get();
            int port = static_cast<int>(i);
            // A clip destroyed since build keeps its port but weighs 0, so the other ports keep
            // their numbers.
            out.mixer->setInputWeight(port, clip ? clip->weightAt(t, final) : 0.0f);
            if (Playable* input = out.mixer->input(port)) input->setTime(clip ? t - clip->startTime : 0);
        }
        out.mixer->setTime(t);
        out.mixer->behaviour().ProcessFrame(*out.mixer, info, track->binding.get());
    }
    evaluating_ = false;
    last_ = t;
    if (stopRequested_) teardown();
}

void TimelineDirector::onEnable() {
    if (playOnAwake) Play();
}

void TimelineDirector::onDisable() { Stop(); }

void TimelineDirector::update() {
    if (!graph_ || paused_) return;
    double t = time();
    // A missing asset has length 0, so a time of 0 already counts as the end.
    double length = playableAsset ? playableAsset->length() : 0;
    if (!Time::reached(t, length)) {
        evaluate(t);
        return;
    }
    switch (extrapolationMode) {
        // Holding evaluates the last frame again on each update, while time() itself runs on past
        // the length.
        case DirectorWrapMode::Hold: evaluate(length, true); break;
        case DirectorWrapMode::Loop:
            if (length <= 0) {
                evaluate(0);
                break;
            }
            // The overshoot is kept: at length 4, a time of 9.5 goes on from 1.5. A remainder that
            // rounding left just short of the length is taken as 0, so the end is not hit again at
            // once.
            base_ = std::fmod(t, length);
            if (Time::reached(base_, length)) base_ = 0;
            clockAtBase_ = clock();
            evaluate(base_);
            break;
        case DirectorWrapMode::None: {
            evaluate(length, true);
            // Stopping comes before the event, so a listener finds the director stopped and can
            // call Play to start afresh.
            Stop();
            onFinished.invoke();
            break;
        }
    }
}

void TimelineDirector::reflect(Reflector<TimelineDirector>& r) {
    r.field("playableAsset", &TimelineDirector::playableAsset)
        .field("playOnAwake", &TimelineDirector::playOnAwake)
        .field("timeUpdateMode", &TimelineDirector::timeUpdateMode)
        .field("extrapolationMode", &TimelineDirector::extrapolationMode)
        .field("initialTime", &TimelineDirector::initialTime)
        .field("onFinished", &TimelineDirector::onFinished)
        .method("Play", &TimelineDirector::Play)
        .method("Stop", &TimelineDirector::Stop)
        .method("Pause", &TimelineDirector::Pause)
        .method("Resume", &TimelineDirector::Resume);
}

} // namespace engine
