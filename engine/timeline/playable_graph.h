#pragma once

#include <deque>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Playable;

// What a mixer is told about the frame it evaluates: the timeline's time and how far it moved.
struct FrameData {
    double time = 0;
    double deltaTime = 0;
};

// The behaviour behind a playable: a clip's own data, or a track's mixer. A mixer's ProcessFrame
// runs once per evaluated frame with its inputs' weights already set; `playerData` is the track's
// bound object (nullptr when it has none or it is gone).
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    virtual void ProcessFrame(Playable& /*playable*/, const FrameData& /*info*/, GameObject* /*playerData*/) {}
    // The director stopped playing the graph (its end, Stop, or the object switched off).
    virtual void OnGraphStop(Playable& /*playable*/, GameObject* /*playerData*/) {}
};

// One node of a playable graph: a behaviour, its inputs with their weights, and its local time.
class Playable {
public:
    explicit Playable(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount);

    int inputCount() const { return static_cast<int>(inputs_.size()); }
    // Null when nothing is connected at that port.
    Playable* input(int port) const;
    float inputWeight(int port) const;
    void setInputWeight(int port, float weight);
    void connect(int port, Playable& source);

    // Seconds since the clip began (clips), or the timeline's time (mixers).
    double time() const { return time_; }
    void setTime(double t) { time_ = t; }

    PlayableBehaviour& behaviour() const { return *behaviour_; }
    // The behaviour as its own class, or nullptr when it is another.
    template <class T>
    T* behaviourAs() const {
        return dynamic_cast<T*>(behaviour_.get());
    }

private:
    struct Input {
        Playable* source = nullptr;
        float weight = 0;
    };
    std::unique_ptr<PlayableBehaviour> behaviour_;
    std::vector<Input> inputs_;
    double time_ = 0;
};

// Owns the playables a director builds when it starts playing a timeline; gone when it stops.
class PlayableGraph {
public:
    Playable& create(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount = 0);
    template <class T>
    Playable& create(int inputCount = 0) {
        return create(std::make_unique<T>(), inputCount);
    }
    int playableCount() const { return static_cast<int>(playables_.size()); }

private:
    std::deque<Playable> playables_; // stable addresses: playables point at each other
};

} // namespace engine
