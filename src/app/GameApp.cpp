#include "app/GameApp.h"

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "app/Replay.h"
#include "platform/device/Devices.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/packages/leaderboard/LeaderboardProviders.h"
#include "platform/packages/leaderboard/LeaderboardService.h"
#include "platform/render/Display.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/DeferredAudioBackend.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Font.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <thread>

namespace cd {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

constexpr float headlessFrameSeconds = 1.0f / 60.0f;

bool prepareDataDir(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "copperdrake: --data-dir: cannot use %s as the data folder\n", dir.string().c_str());
        return false;
    }
    return true;
}

// With a window, the sound device opens on a worker once the first frame is out.
std::unique_ptr<AudioBackend> soundBackend(bool headless, Log& log, DeferredAudioBackend*& deferred)
{
    if (headless) return headlessAudioBackend(log);
    auto backend = std::make_unique<DeferredAudioBackend>();
    deferred = backend.get();
    return backend;
}

// On the sound worker: the module, then the device. Null, after a warning line, without either.
std::unique_ptr<AudioBackend> openSoundDevice(Log& log)
{
    std::string error;
    if (const SoundModule* sound = loadSoundModule(error)) return sound->openAudio(log);
    log.warning("audio: " + error + "; the game runs silent");
    return nullptr;
}

// Everything of a run but the window, in the order it is built (and goes in reverse): the
// store, the world, its systems, the leaderboard, and the first scene.
struct GameWorld {
    GameWorld(std::unique_ptr<SettingsStore> opened, Log& log, const GameOptions& options, const std::filesystem::path& dataDir)
        : screen(options.screen), store(std::move(opened)), world(log, *store, options.seed),
          systems(world, soundBackend(options.headless, log, deviceAudio)),
          leaderboard(world, makeLeaderboardProvider(dataDir, options.leaderboardUrl, log), leaderboardThreading(options.leaderboardUrl))
    {
        if (options.headless) world.provide(&unseen);
        world.provide(&screen);
    }

    ScreenShape screen; // first, so that it outlasts the world that points to it; a window's is refreshed every frame
    std::unique_ptr<SettingsStore> store;
    World world;
    DeferredAudioBackend* deviceAudio = nullptr; // owned by the audio system
    GameSystems systems;
    LeaderboardService leaderboard;
    UnseenParticles unseen;
    std::optional<RunClock> runClock; // a recorded or replayed run's calendar
    StoreValues storeAtStart;         // taken for a recording, before the first scene
};

// Null when the first scene does not load (the loader logged why). A recorded or
// replayed run's clock starts at `clockStart`, before the scene can read it.
std::unique_ptr<GameWorld> startWorld(std::unique_ptr<SettingsStore> store, Log& log, const GameOptions& options, ContentLibrary& content,
                                      const std::string& scene, const std::filesystem::path& dataDir,
                                      std::optional<std::int64_t> clockStart)
{
    auto game = std::make_unique<GameWorld>(std::move(store), log, options, dataDir);
    if (clockStart) {
        game->world.provide<WallClock>(&game->runClock.emplace(game->world, *clockStart));
        game->storeAtStart = game->store->values();
    }
    game->world.setSceneSource(&content);
    if (game->world.loadSceneNow(scene)) return nullptr;
    return game;
}

// A replay runs on the settings it was recorded with, in memory: the player's own
// progress is never touched.
std::unique_ptr<SettingsStore> replayStore(const Replay& replay)
{
    auto store = std::make_unique<MemoryStore>();
    for (const auto& [key, value] : replay.storeAtStart) store->write(key, value);
    return store;
}

// The options a replay runs with: its scene, seed and length.
GameOptions replayOptions(GameOptions options, const Replay& replay)
{
    options.scene = replay.scene;
    options.seed = replay.seed;
    options.frames = std::int64_t(replay.frames);
    return options;
}

// Prints how a replay came out and gives the exit code: 0 the same run, 1 not.
int reportReplay(const std::filesystem::path& file, const Replay& replay, const ReplayPlayer& player,
                 const std::optional<std::string>& divergence, std::int64_t frames)
{
    const std::string name = file.string();
    if (divergence) {
        std::fprintf(stderr, "copperdrake: replay %s: %s\n", name.c_str(), divergence->c_str());
        return 1;
    }
    if (!player.finished()) {
        std::printf("replay %s: stopped at frame %lld of %llu; the same so far\n", name.c_str(), static_cast<long long>(frames),
                    static_cast<unsigned long long>(replay.frames));
        return 0;
    }
    const std::vector<std::string> differences = player.differencesAtEnd();
    for (const std::string& line : differences) std::fprintf(stderr, "copperdrake: replay %s: %s\n", name.c_str(), line.c_str());
    if (!differences.empty()) return 1;
    std::printf("replay %s: the same run: %llu frames, %zu state hashes matched; %s\n", name.c_str(),
                static_cast<unsigned long long>(replay.frames), replay.hashes.size(), replayOutcome(replay).c_str());
    return 0;
}

bool limitReached(const GameOptions& options, std::int64_t frames, double seconds)
{
    if (options.frames && frames >= *options.frames) return true;
    // However short the time asked for, at least one frame runs.
    if (options.seconds && frames > 0 && seconds >= *options.seconds - 1e-9) return true;
    return stopRequested != 0;
}

} // namespace

std::chrono::steady_clock::time_point processStartTime()
{
    const auto now = std::chrono::steady_clock::now();
    timespec used{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return now;
    return now - std::chrono::seconds(used.tv_sec) - std::chrono::nanoseconds(used.tv_nsec);
}

std::filesystem::path defaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "copperdrake";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local" / "share" / "copperdrake";
    return std::filesystem::current_path() / "copperdrake-data";
}

std::filesystem::path defaultCacheDir()
{
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "copperdrake";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "copperdrake";
    return {};
}

int runGame(const GameOptions& requested)
{
    // A closed pipe on the log's standard error must not kill the game before the store
    // closes; an interrupt or a terminate ends it after the current frame, also while it loads.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    const std::filesystem::path dataDir = requested.dataDir.empty() ? defaultDataDir() : requested.dataDir;
    if (!prepareDataDir(dataDir)) return 2;

    Log log;
    log.openFile((dataDir / "copperdrake.log").string());

    Replay replay;
    if (requested.replay) {
        if (const std::string error = readReplayFile(*requested.replay, replay); !error.empty()) {
            std::fprintf(stderr, "copperdrake: %s\n", error.c_str());
            return 1;
        }
    }
    const GameOptions options = requested.replay ? replayOptions(requested, replay) : requested;

    // SQLite starts and checks the store (about a millisecond) on a worker while the
    // component classes register and the content's lists are read.
    auto storeOpened = std::async(std::launch::async, [&]() -> std::unique_ptr<SettingsStore> {
        if (options.replay) return replayStore(replay);
        return SqliteStore::open(dataDir, log);
    });
    ContentLibrary content(options.contentRoot.empty() ? ContentLibrary::builtInRoot() : options.contentRoot);
    const std::string version = options.record || options.replay ? contentVersion(content.root()) : std::string();
    if (options.replay && version != replay.contentVersion) {
        std::fprintf(stderr, "copperdrake: replay %s was recorded with content version %s; this content is %s\n",
                     options.replay->string().c_str(), replay.contentVersion.c_str(), version.c_str());
        return 1;
    }
    if (auto error = prepareContent(content)) {
        log.error(*error);
        return 1;
    }
    const std::string scene = options.scene ? *options.scene : content.buildList().empty() ? std::string() : content.buildList().front();
    if (scene.empty()) {
        log.error(content.root().string() + "/build.json: field \"scenes\" is empty; there is no scene to start");
        return 1;
    }

    // The fonts bake on a worker while the window and its GL come up (tens of
    // milliseconds each); the interface waits for them at its first draw. A headless run
    // draws nothing and never bakes them.
    std::future<void> fontsBaked;
    if (!options.headless) fontsBaked = std::async(std::launch::async, [] { FontLibrary::shared(); });

    // The window and its GL take about a tenth of a second to come up; the world, its
    // systems and the first scene are built on a worker meanwhile, and meet the window
    // only once both are done.
    std::optional<std::int64_t> clockStart;
    if (options.replay) clockStart = replay.clockStart;
    else if (options.record) clockStart = SystemWallClock().unixSeconds();
    std::unique_ptr<GameWorld> game;
    std::unique_ptr<Display> display; // after the world, so that the renderer detaches before the world goes
    if (options.headless) {
        game = startWorld(storeOpened.get(), log, options, content, scene, dataDir, clockStart);
        if (!game) return 1;
    } else {
        auto started = std::async(std::launch::async, [&] { return startWorld(storeOpened.get(), log, options, content, scene, dataDir, clockStart); });
        std::string error;
        const WindowModule* windowModule = loadWindowModule(error);
        const std::filesystem::path cache = defaultCacheDir();
        WindowSettings settings;
        settings.width = options.screen.width;
        settings.height = options.screen.height;
        if (windowModule) display = windowModule->openDisplay(log, settings, error, cache.empty() ? cache : cache / "shaders");
        game = started.get();
        if (!display) {
            std::fprintf(stderr, "copperdrake: cannot open a window: %s; use --headless\n", error.c_str());
            return 1;
        }
        if (!game) return 1;
        display->setSafeAreaInsets(options.screen.insets);
        display->attach(game->world);
    }
    World& world = game->world;
    UiSystem& ui = game->systems.ui;
    InputSystem& input = game->systems.input;
    DeferredAudioBackend* deviceAudio = game->deviceAudio;

    if (display) {
        display->setPointerSink([&input](const PointerEvent& e) { input.push(e); });
        display->setKeySink([&input](KeyCommand key) { input.push(key); });
        display->setFocusSink([&world](bool focused) { world.setApplicationFocused(focused); });
        display->setUiSource([&ui](UiDrawList& list) { ui.buildDrawList(list); });
    }
    std::optional<AutoPlayer> bot;
    if (options.autoplay) bot.emplace(world, input, ui, options.skill, options.seed);
    std::optional<ReplayRecorder> recorder;
    if (options.record) {
        Replay header;
        header.contentVersion = version;
        header.seed = options.seed;
        header.scene = scene;
        header.clockStart = *clockStart;
        header.storeAtStart = game->storeAtStart;
        recorder.emplace(world, input, std::move(header));
    }
    std::optional<ReplayPlayer> player;
    if (options.replay) player.emplace(replay, world, input);
    std::optional<std::string> divergence;
    // A screenshot, a recording and a replay are taken on the fixed clock, so that the
    // same frames come out each run; a window still shows a recording or a replay at the
    // pace of that clock.
    const bool recorded = options.record || options.replay;
    const bool fixedClock = options.headless || options.screenshot.has_value() || recorded;
    const bool paced = !options.headless && !options.screenshot;
    const std::int64_t captureFrame = options.frames.value_or(1);

    using Clock = std::chrono::steady_clock;
    const auto startedAt = Clock::now();
    auto lastFrame = startedAt;
    std::int64_t frames = 0;
    double gameSeconds = 0.0;
    Clock::time_point firstFrameDone;
    while (!limitReached(options, frames, gameSeconds) && !(options.screenshot && frames >= captureFrame)) {
        float dt = headlessFrameSeconds;
        // The first frame goes out at once, as one nominal frame; the rest keep to the rate.
        if (paced && frames > 0) {
            const int fps = world.time().targetFrameRate() > 0 && !fixedClock ? world.time().targetFrameRate() : 60;
            std::this_thread::sleep_until(lastFrame + std::chrono::duration<double>(1.0 / fps));
            const auto now = Clock::now();
            if (!fixedClock) dt = std::chrono::duration<float>(now - lastFrame).count();
            lastFrame = now;
        }
        if (display && !display->beginFrame()) break;
        if (display) game->screen = display->screenShape();
        if (display && options.screenshot && frames + 1 == captureFrame) display->captureNextFrame();
        if (bot) bot->beforeFrame();
        if (player) player->beforeFrame();
        world.step(dt);
        if (recorder) recorder->afterFrame();
        if (player && (divergence = player->afterFrame())) {
            ++frames;
            break;
        }
        if (display) display->endFrame();
        ++frames;
        if (frames == 1) firstFrameDone = Clock::now();
        if (deviceAudio && frames == 1) deviceAudio->openInBackground([&log] { return openSoundDevice(log); });
        gameSeconds += dt;
    }
    if (display && options.screenshot) {
        std::string error;
        if (!display->writeCapture(options.screenshot->string(), error)) {
            log.error(error);
            return 1;
        }
    }
    if (recorder) {
        if (const std::string error = writeReplayFile(*options.record, recorder->finish()); !error.empty()) {
            log.error(error);
            return 1;
        }
    }
    if (display && options.stats) std::printf("%s\n", display->statsSummary(options.launchedAt).c_str());
    if (!display && options.stats && frames > 0)
        std::printf("render: no window in a headless run; first frame done %.1f ms after start\n",
                    std::chrono::duration<double, std::milli>(firstFrameDone - options.launchedAt).count());

    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - startedAt).count();
    char summary[256];
    std::snprintf(summary, sizeof summary, "ran %lld frames of \"%s\" (%.2f s) in %.1f ms", static_cast<long long>(frames),
                  world.activeSceneName().c_str(), gameSeconds, wallMs);
    log.info(summary);
    if (player) return reportReplay(*options.replay, replay, *player, divergence, frames);
    return 0;
}

} // namespace cd
