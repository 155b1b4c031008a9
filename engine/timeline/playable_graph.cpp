/*
 * Implements the nodes of a playable graph and their numbered inputs. The graph owns the nodes,
 * while inputs only point at them. Ports out of range read as null or zero weight, and writes to
 * them are ignored.
 */
#include "engine/timeline/playable_graph.h"

namespace engine {

Playable::Playable(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount)
    : behaviour_(behaviour ? std::move(behaviour) : std::make_unique<PlayableBehaviour>()),
      inputs_(static_cast<size_t>(inputCount > 0 ? inputCount : 0)) {}

Playable* Playable::input(int port) const {
    return port >= 0 && port < inputCount() ? inputs_[static_cast<size_t>(port)].source : nullptr;
}

float Playable::inputWeight(int port) const {
    return port >= 0 && port < inputCount() ? inputs_[static_cast<size_t>(port)].weight : 0.0f;
}

void Playable::setInputWeight(int port, float weight) {
    if (port >= 0 && port < inputCount()) inputs_[static_cast<size_t>(port)].weight = weight;
}

void Playable::connect(int port, Playable& source) {
    if (port >= 0 && port < inputCount()) inputs_[static_cast<size_t>(port)].source = &source;
}

Playable& PlayableGraph::create(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount) {
    return playables_.emplace_back(std::move(behaviour), inputCount);
}

} // namespace engine
