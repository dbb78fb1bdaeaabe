#pragma once

#include "app/GameSession.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScreenShape.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/World.h"
#include "platform/packages/leaderboard/OfflineLeaderboard.h"
#include "platform/packages/leaderboard/LeaderboardService.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/sound/AudioBackend.h"
#include "platform/store/SqliteStore.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cd::test {

// A wall clock the test moves by hand; `monotonic` is the time the game has run.
class ManualWallClock final : public WallClock {
public:
    std::int64_t now = 1'800'000'000; // some time in 2027
    double monotonic = 0;
    std::int64_t unixSeconds() const override { return now; }
    double monotonicSeconds() const override { return monotonic; }
};

// Scenes from the content folder, plus scenes a test writes as JSON text under a name of
// its choosing (they may include content scenes and use content templates).
class TestSceneSource final : public SceneSource {
public:
    explicit TestSceneSource(ContentLibrary& content) : content_(content), buildList_(content.buildList()) {}
    void add(std::string name, std::string json)
    {
        if (!texts_.count(name)) buildList_.push_back(name);
        texts_[std::move(name)] = std::move(json);
    }
    const std::vector<std::string>& buildList() const override { return buildList_; }
    bool hasScene(std::string_view name) const override { return texts_.contains(name) || content_.hasScene(name); }
    BuiltScene buildScene(std::string_view name) override
    {
        auto it = texts_.find(std::string(name));
        if (it == texts_.end()) return content_.buildScene(name);
        return content_.buildSceneFromText(it->second, "scenes/" + it->first + ".json");
    }

private:
    ContentLibrary& content_;
    std::vector<std::string> buildList_;
    std::map<std::string, std::string, std::less<>> texts_;
};

// The game as a player meets it, headless: every platform system but the window, the
// real content (or another folder), a real SQLite store in a temporary folder, a silent
// audio backend that records what played, a manual wall clock and the fixed frame clock.
class GameHarness {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    explicit GameHarness(std::filesystem::path contentRoot = ContentLibrary::builtInRoot(), std::uint64_t seed = 1)
        : content(std::move(contentRoot))
    {
        log.setEchoToStderr(false);
        // A first start follows the system's language: the "C" locale has none, so the
        // scene's language holds on every machine.
        setenv("LC_ALL", "C", 1);
        if (auto error = prepareContent(content)) throw std::runtime_error(*error);
        scenes = std::make_unique<TestSceneSource>(content);
        store = SqliteStore::open(folder.path(), log);
        startWorld(seed);
    }

    // Loads a scene now (a content scene, or one added with addScene). Returns the
    // loader's error, empty when it loaded.
    std::string load(std::string_view scene)
    {
        auto error = world->loadSceneNow(scene);
        return error ? *error : std::string();
    }
    void addScene(std::string name, std::string json) { scenes->add(std::move(name), std::move(json)); }

    // Ends this run and starts the game again on the same store file, as a player who
    // closes and reopens the game would.
    void restartGame(std::uint64_t seed = 1)
    {
        stopWorld();
        store.reset();
        store = SqliteStore::open(folder.path(), log);
        startWorld(seed);
    }

    void step(int frames = 1, float seconds = frameSeconds)
    {
        for (int i = 0; i < frames; ++i) world->step(seconds);
    }
    // Steps whole frames until at least `seconds` of frame time have passed.
    void stepSeconds(float seconds, float frame = frameSeconds)
    {
        for (float t = 0.0f; t < seconds - 1e-5f; t += frame) world->step(frame);
    }

    // One finger, in viewport units (0..1, y down). Handled in the next frame's input phase.
    void fingerDown(Vec2 at) { input().touchDown(at); }
    void fingerMove(Vec2 to) { input().touchMove(to); }
    void fingerUp(Vec2 at) { input().touchUp(at); }
    // A tap: down, one frame, up, one frame.
    void tap(Vec2 at)
    {
        fingerDown(at);
        step();
        fingerUp(at);
        step();
    }

    // The object at `path` ("Parent/Child") from the top of the scene, active or not.
    GameObject& object(std::string_view path) const
    {
        const auto slash = path.find('/');
        const std::string_view top = path.substr(0, slash);
        for (std::size_t i = 0; i < world->rootCount(); ++i) {
            GameObject& root = world->root(i);
            if (root.name() != top || root.isBeingRemoved()) continue;
            if (slash == std::string_view::npos) return root;
            if (GameObject* found = root.findChild(path.substr(slash + 1))) return *found;
        }
        throw std::runtime_error("no object " + std::string(path));
    }
    template <class T>
    T& component(std::string_view path) const
    {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    bool shown(std::string_view path) const { return object(path).activeInHierarchy(); }

    // Viewport point of a point of the interface canvas (1080 x 1920 on a 9:16 screen, y down).
    Vec2 canvasPoint(Vec2 canvas) const { return ui().canvasToViewport(canvas); }

    // The log without the advertising SDK's start line: a scene opened on its own (not
    // after the launch scene) starts the SDK itself and says so.
    std::vector<std::string> complaints() const
    {
        std::vector<std::string> lines = log.lines();
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("Advertising: initialised"); });
        return lines;
    }

    int read(std::string_view key) const { return store->read(key); }
    void write(std::string_view key, int value) { store->write(key, value); }

    Log log;
    TempFolder folder;
    ContentLibrary content;
    std::unique_ptr<TestSceneSource> scenes;
    std::unique_ptr<SqliteStore> store;
    ManualWallClock clock;
    ScreenShape screen; // the screen the world lays out on; a test may change it at any time
    SilentAudioBackend* audio = nullptr; // owned by the audio system

    std::unique_ptr<World> world;
    std::unique_ptr<GameSystems> systems;
    std::unique_ptr<LeaderboardService> leaderboard; // the offline board, in the temporary folder
    UiSystem& ui() const { return systems->ui; }
    InputSystem& input() const { return systems->input; }

    ~GameHarness() { stopWorld(); }

private:
    void startWorld(std::uint64_t seed)
    {
        world = std::make_unique<World>(log, *store, seed);
        world->provide<WallClock>(&clock);
        world->provide(&screen);
        auto backend = std::make_unique<SilentAudioBackend>();
        audio = backend.get();
        systems = std::make_unique<GameSystems>(*world, std::move(backend));
        leaderboard = std::make_unique<LeaderboardService>(*world, std::make_unique<OfflineLeaderboard>(folder.path()),
                                                           LeaderboardService::Threading::inline_);
        world->setSceneSource(scenes.get());
    }
    void stopWorld()
    {
        leaderboard.reset();
        systems.reset();
        world.reset();
        audio = nullptr;
    }
};

} // namespace cd::test
