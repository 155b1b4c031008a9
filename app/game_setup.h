#pragma once

#include <filesystem>
#include <string>

#include "app/options.h"

namespace engine {
class Runtime;
} // namespace engine

namespace coachline {

// Registers every component class and asset kind that scene files can name.
void registerAllComponents();

// The assets folder asked for, or the game's own.
std::filesystem::path assetsFolder(const Options& options);
// The data folder asked for, or the player's own.
std::filesystem::path dataFolder(const Options& options);

// What a running game holds on to besides the runtime (which keeps the preference store).
struct GameSession {
    std::filesystem::path assets;
    std::filesystem::path data;
    ~GameSession();
};

// Opens the data folder, log and preference store, installs the scenes of `session.assets` on the
// runtime and opens the first scene (or the level of --start). False with `error` when the game
// cannot start.
bool startGame(engine::Runtime& runtime, const Options& options, GameSession& session, std::string& error);

} // namespace coachline
