/*
 * Recording and playback share one scheme: ReplayRecorder notes inputs and periodic world hashes
 * against the world's frame count, and ReplayPlayer pushes the same inputs back at those counts
 * and compares the hashes. Both call worldStateHash(), so a change to what it mixes in makes
 * earlier recordings disagree. The player needs beforeFrame() and afterFrame() around each frame;
 * the recorder needs afterFrame() each frame and finish() once at the end. Both keep references to
 * the world and the input system, which must outlive them.
 */
#include "app/Replay.h"

#include "core/GameManager.h"
#include "core/LevelName.h"
#include "platform/engine/Fnv.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace cd {

namespace {

// Hashes the value's bytes in memory, so a field's type matters as well as its value: widening an
// integer changes the result, and 0.0f and -0.0f hash differently.
template <class T>
std::uint64_t mix(std::uint64_t hash, const T& value)
{
    return fnv1a(&value, sizeof value, hash);
}

std::uint64_t hashObject(const GameObject& object, bool onScreenInterface, std::uint64_t hash)
{
    // The flag is passed by value, so a screen-space canvas drops positions for itself and its
    // descendants but not for its siblings.
    if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->renderMode == CanvasRenderMode::ScreenSpace)
        onScreenInterface = true;
    hash = hashText(object.name(), hash);
    hash = mix(hash, object.activeInHierarchy());
    if (!onScreenInterface) {
        const Vec3 p = object.transform().position();
        hash = mix(mix(mix(hash, p.x), p.y), p.z);
    }
    if (const GameManager* level = object.getComponent<GameManager>())
        hash = mix(mix(mix(hash, level->numberOfEnemies), level->numberOfWeapons), level->coinCollectedOnThisLevel);
    for (std::size_t i = 0; i < object.childCount(); ++i) hash = hashObject(object.child(i), onScreenInterface, hash);
    return hash;
}

std::string valueText(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : "unset"; }

} // namespace

std::string contentVersion(const std::filesystem::path& contentRoot)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(contentRoot, ec); !ec && it != std::filesystem::end(it); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(std::filesystem::relative(it->path(), contentRoot, ec));
    // Directory iteration has no fixed order, so the paths are sorted before hashing; being
    // relative to the root, they give the same version wherever the folder lies.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = fnvOffset;
    for (const auto& file : files) {
        std::ifstream in(contentRoot / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        hash = hashText(bytes, hashText(file.generic_string(), hash));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::uint64_t worldStateHash(const World& world)
{
    std::uint64_t hash = mix(fnvOffset, world.rootCount());
    for (std::size_t i = 0; i < world.rootCount(); ++i) hash = hashObject(world.root(i), false, hash);
    return hash;
}

std::string replayOutcome(const Replay& replay)
{
    const auto valueOf = [&](const std::string& key) {
        for (const auto& [name, value] : replay.storeAtEnd)
            if (name == key) return value;
        return std::int32_t(0);
    };
    std::string text;
    if (const auto level = levelNumberOfScene(replay.scene)) text = "stars " + std::to_string(valueOf("Level" + std::to_string(*level))) + ", ";
    return text + "coins " + std::to_string(valueOf("Coins"));
}

// With a start of 1000, 2.7 seconds into the run gives 1002.
std::int64_t RunClock::unixSeconds() const { return start_ + std::int64_t(std::floor(world_.time().unscaledTime())); }

double RunClock::monotonicSeconds() const { return world_.time().unscaledTime(); }

ReplayRecorder::ReplayRecorder(World& world, InputSystem& input, Replay replay) : world_(world), input_(input), replay_(std::move(replay))
{
    // The callback holds this object's address, which is why the destructor has to remove it. An
    // input that arrives after frame 5 and before frame 6 is stored with 5, the count at that
    // moment.
    input_.setObserver([this](const InputSystem::Event& event) { replay_.inputs.push_back({world_.time().frameCount(), event}); });
}

ReplayRecorder::~ReplayRecorder() { input_.setObserver(nullptr); }

void ReplayRecorder::afterFrame()
{
    const std::uint64_t frame = world_.time().frameCount();
    if (frame % framesPerHash == 0) replay_.hashes.push_back({frame, worldStateHash(world_)});
}

// Call it once, as it moves the recording out. A run of 130 frames ends with hashes at 60, 120 and
// 130; one of 120 frames gets no second hash for 120.
Replay ReplayRecorder::finish()
{
    input_.setObserver(nullptr);
    replay_.frames = world_.time().frameCount();
    // The last frame's state too, however short the run.
    if (replay_.hashes.empty() || replay_.hashes.back().frame != replay_.frames)
        replay_.hashes.push_back({replay_.frames, worldStateHash(world_)});
    replay_.storeAtEnd = world_.store().values();
    return std::move(replay_);
}

ReplayPlayer::ReplayPlayer(const Replay& replay, World& world, InputSystem& input) : replay_(replay), world_(world), input_(input) {}

bool ReplayPlayer::finished() const { return world_.time().frameCount() >= replay_.frames; }

void ReplayPlayer::beforeFrame()
{
    const std::uint64_t frame = world_.time().frameCount();
    // Takes the inputs whose count has been reached, in recorded order; nextInput_ keeps the place
    // between frames, so nothing is pushed twice.
    for (; nextInput_ < replay_.inputs.size() && replay_.inputs[nextInput_].frame <= frame; ++nextInput_)
        std::visit([this](const auto& event) { input_.push(event); }, replay_.inputs[nextInput_].event);
}

std::optional<std::string> ReplayPlayer::afterFrame()
{
    const std::uint64_t frame = world_.time().frameCount();
    for (; nextHash_ < replay_.hashes.size() && replay_.hashes[nextHash_].frame <= frame; ++nextHash_) {
        const RecordedHash& recorded = replay_.hashes[nextHash_];
        // An entry for a frame already gone by is skipped without comparison. On a mismatch the
        // function returns before nextHash_ moves on, and the next frame's call then skips that
        // entry.
        if (recorded.frame != frame || recorded.hash == worldStateHash(world_)) continue;
        char line[160];
        std::snprintf(line, sizeof line, "the world left the recording at frame %llu (%.2f s): its state hash is %016llx, recorded %016llx",
                      static_cast<unsigned long long>(frame), double(frame) / double(framesPerHash),
                      static_cast<unsigned long long>(worldStateHash(world_)), static_cast<unsigned long long>(recorded.hash));
        return std::string(line);
    }
    return std::nullopt;
}

std::vector<std::string> ReplayPlayer::differencesAtEnd() const
{
    // Joining both sides by key catches a setting present on one side only: an absent value
    // differs from a stored 0 and prints as "unset".
    std::map<std::string, std::pair<std::optional<std::int32_t>, std::optional<std::int32_t>>> both; // recorded, replayed
    for (const auto& [key, value] : replay_.storeAtEnd) both[key].first = value;
    for (const auto& [key, value] : world_.store().values()) both[key].second = value;
    std::vector<std::string> lines;
    for (const auto& [key, values] : both)
        if (values.first != values.second)
            lines.push_back("setting " + key + " is " + valueText(values.second) + ", recorded " + valueText(values.first));
    return lines;
}

} // namespace cd
