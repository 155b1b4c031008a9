#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"

namespace engine {

class Playable;
class PlayableGraph;
class Timeline;
class TimelineClip;
class TimelineTrack;

// Which clock a director's timeline runs on. Scene files store the integers.
enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1 };
// What happens when the timeline reaches its end: stop (and fire `onFinished`), hold the last
// frame, or start over.
enum class DirectorWrapMode { None = 0, Hold = 1, Loop = 2 };

// Plays a timeline while its object is active: enabling starts it from `initialTime` (with
// `playOnAwake`), disabling stops it. Each frame, in update, it sets every clip's weight and local
// time on its track's mixer and lets the mixer process the frame. Game time stands still at time
// scale 0, unscaled time does not. The time is measured from the clock, never summed per frame.
class TimelineDirector : public Component {
public:
    Ref<Timeline> playableAsset;
    bool playOnAwake = true;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    float initialTime = 0;
    // Fired once when a timeline with wrap mode None plays to its end (not when stopped early);
    // a cut scene switches itself off from here.
    SceneEvent onFinished;

    TimelineDirector();
    ~TimelineDirector() override;

    void Play();
    void Stop();
    void Pause();
    void Resume();
    bool playing() const { return graph_ != nullptr; }
    bool paused() const { return paused_; }
    // The timeline's time (0 when stopped).
    double time() const;
    // Jumps to a time and evaluates it there; playing goes on from that time.
    void setTime(double time);

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void reflect(Reflector<TimelineDirector>& r);

private:
    struct Output {
        Ref<TimelineTrack> track;
        std::vector<Ref<TimelineClip>> clips;
        Playable* mixer = nullptr;
    };
    double clock() const;
    void build();
    // `final`: the timeline's last frame, which holds the end of the clips that end there.
    void evaluate(double time, bool final = false);
    void teardown();

    std::unique_ptr<PlayableGraph> graph_;
    std::vector<Output> outputs_;
    double base_ = 0;        // timeline time at `clockAtBase_`
    double clockAtBase_ = 0;
    double last_ = 0;        // the last time evaluated
    bool paused_ = false;
    bool evaluating_ = false;
    bool stopRequested_ = false;
};

} // namespace engine
