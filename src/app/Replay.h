#pragma once

#include "app/ReplayFile.h"
#include "platform/engine/WallClock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cd {

class InputSystem;
class World;

// A recording is taken one world state hash a second of the fixed clock.
inline constexpr std::uint64_t framesPerHash = 60;

// A fingerprint of every file under the content folder (paths and bytes): a replay only
// plays back on the content it was recorded with.
std::string contentVersion(const std::filesystem::path& contentRoot);

// The world's state: every object's name and active flag, the positions of everything
// outside the screen's interface (whose layout follows the window), and the level's
// counts of enemies, weapons and coins.
std::uint64_t worldStateHash(const World& world);

// What a run reached, from its settings at the end: "stars 3, coins 140" (the stars only
// for a level scene).
std::string replayOutcome(const Replay& replay);

// The clocks the energy pool sees in a recorded or replayed run: the calendar at the start
// plus the run's own time, and that time, so that both runs see the same seconds.
class RunClock final : public WallClock {
public:
    RunClock(const World& world, std::int64_t startUnixSeconds) : world_(world), start_(startUnixSeconds) {}
    std::int64_t unixSeconds() const override;
    double monotonicSeconds() const override;

private:
    const World& world_;
    std::int64_t start_;
};

// Writes down a run as it goes: each input pushed from outside with its frame, and the
// world's hash once a second. Construct it after the first scene is loaded and before
// the first frame.
class ReplayRecorder {
public:
    // `replay` carries the run's header: content version, seed, scene, clock, store.
    ReplayRecorder(World& world, InputSystem& input, Replay replay);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void afterFrame();
    // The finished recording, with the store as it is now.
    Replay finish();

private:
    World& world_;
    InputSystem& input_;
    Replay replay_;
};

// Plays a recording into a world built like the recorded one (same scene, seed, store
// and clock): pushes each input before its frame and compares the world's hash after
// every recorded one.
class ReplayPlayer {
public:
    ReplayPlayer(const Replay& replay, World& world, InputSystem& input);

    bool finished() const;
    void beforeFrame();
    // After each frame: where the world first left the recording, or nothing.
    std::optional<std::string> afterFrame();
    // At the end: each setting that came out other than recorded, one line each.
    std::vector<std::string> differencesAtEnd() const;

private:
    const Replay& replay_;
    World& world_;
    InputSystem& input_;
    std::size_t nextInput_ = 0;
    std::size_t nextHash_ = 0;
};

} // namespace cd
