#include "app/GameApp.h"

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "platform/device/Devices.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Display.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/DeferredAudioBackend.h"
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
// store, the world, its systems, and the first scene.
struct GameWorld {
    GameWorld(std::unique_ptr<SqliteStore> opened, Log& log, std::uint64_t seed, bool headless, ScreenShape shape)
        : screen(shape), store(std::move(opened)), world(log, *store, seed), systems(world, soundBackend(headless, log, deviceAudio))
    {
        if (headless) world.provide(&unseen);
        world.provide(&screen);
    }

    ScreenShape screen; // first, so that it outlasts the world that points to it; a window's is refreshed every frame
    std::unique_ptr<SqliteStore> store;
    World world;
    DeferredAudioBackend* deviceAudio = nullptr; // owned by the audio system
    GameSystems systems;
    UnseenParticles unseen;
};

// Null when the first scene does not load (the loader logged why).
std::unique_ptr<GameWorld> startWorld(std::unique_ptr<SqliteStore> store, Log& log, const GameOptions& options, ContentLibrary& content,
                                      const std::string& scene)
{
    auto game = std::make_unique<GameWorld>(std::move(store), log, options.seed, options.headless, options.screen);
    game->world.setSceneSource(&content);
    if (game->world.loadSceneNow(scene)) return nullptr;
    return game;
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

int runGame(const GameOptions& options)
{
    // A closed pipe on the log's standard error must not kill the game before the store
    // closes; an interrupt or a terminate ends it after the current frame, also while it loads.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    const std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    if (!prepareDataDir(dataDir)) return 2;

    Log log;
    log.openFile((dataDir / "copperdrake.log").string());

    // SQLite starts and checks the store (about a millisecond) on a worker while the
    // component classes register and the content's lists are read.
    auto storeOpened = std::async(std::launch::async, [&] { return SqliteStore::open(dataDir, log); });
    ContentLibrary content(options.contentRoot.empty() ? ContentLibrary::builtInRoot() : options.contentRoot);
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
    std::unique_ptr<GameWorld> game;
    std::unique_ptr<Display> display; // after the world, so that the renderer detaches before the world goes
    if (options.headless) {
        game = startWorld(storeOpened.get(), log, options, content, scene);
        if (!game) return 1;
    } else {
        auto started = std::async(std::launch::async, [&] { return startWorld(storeOpened.get(), log, options, content, scene); });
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
    // A screenshot is taken on the fixed clock, so that the same frame comes out each run.
    const bool fixedClock = options.headless || options.screenshot.has_value();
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
        if (!fixedClock && frames > 0) {
            const int fps = world.time().targetFrameRate() > 0 ? world.time().targetFrameRate() : 60;
            std::this_thread::sleep_until(lastFrame + std::chrono::duration<double>(1.0 / fps));
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - lastFrame).count();
            lastFrame = now;
        }
        if (display && !display->beginFrame()) break;
        if (display) game->screen = display->screenShape();
        if (display && options.screenshot && frames + 1 == captureFrame) display->captureNextFrame();
        if (bot) bot->beforeFrame();
        world.step(dt);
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
    if (display && options.stats) std::printf("%s\n", display->statsSummary(options.launchedAt).c_str());
    if (!display && options.stats && frames > 0)
        std::printf("render: no window in a headless run; first frame done %.1f ms after start\n",
                    std::chrono::duration<double, std::milli>(firstFrameDone - options.launchedAt).count());

    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - startedAt).count();
    char summary[256];
    std::snprintf(summary, sizeof summary, "ran %lld frames of \"%s\" (%.2f s) in %.1f ms", static_cast<long long>(frames),
                  world.activeSceneName().c_str(), gameSeconds, wallMs);
    log.info(summary);
    return 0;
}

} // namespace cd
