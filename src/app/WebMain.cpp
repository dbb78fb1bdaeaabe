// copperdrake in a browser page: the same content, world and systems as the desktop game
// (app/GameApp), but the browser drives the frames through its animation frame, since a
// page must hand control back between them, and there are no worker threads. The page
// (web/index.html, web/pre.js) has mounted the saved-progress folder before main runs.

#include "app/GameSession.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/render/WindowDisplay.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/WebAudioBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace cd {

namespace {

// After the page was hidden, or the tab stalled, the game goes on from where it was
// rather than catching up in one long step.
constexpr double longestFrameSeconds = 0.1;
constexpr double firstFrameSeconds = 1.0 / 60.0;
constexpr double frameSlackMs = 4.0;

// Everything of a run, built in this order and gone in reverse.
struct WebGame {
    WebGame(std::unique_ptr<SqliteStore> opened, Log& log)
        : store(std::move(opened)), world(log, *store), systems(world, openWebAudioBackend("/sounds", log))
    {
        world.provide(&screen);
    }

    ScreenShape screen; // first, so that it outlasts the world that points to it; the canvas's, every frame
    std::unique_ptr<SqliteStore> store;
    World world;
    GameSystems systems;
    std::unique_ptr<WindowDisplay> display;
    double lastFrameMs = 0.0;
    long long frames = 0;
    bool hidden = false;
    std::vector<float> stepIntervalsMs; // from one step to the next, the browser's drawing included
    // Milliseconds from the page's navigation to each stage of the start, for the log.
    double mainAt = 0.0, contentAt = 0.0, sceneAt = 0.0, windowAt = 0.0;
};

// The one run of the page; it lives as long as the page does.
Log* pageLog = nullptr;
WebGame* game = nullptr;

// The browser calls this at its display's rate; the game steps at its own target rate
// (FrameCap), skipping the animation frames in between.
void frame()
{
    WebGame& g = *game;
    const double now = emscripten_get_now();
    const double sinceLast = now - g.lastFrameMs;
    const int fps = g.world.time().targetFrameRate();
    // A little early is on time: animation frames come at the display's rate, not exactly.
    if (g.frames > 0 && fps > 0 && sinceLast < 1000.0 / fps - frameSlackMs) return;
    if (g.frames > 0) g.stepIntervalsMs.push_back(float(sinceLast));
    const double seconds = g.frames == 0 ? firstFrameSeconds : std::clamp(sinceLast / 1000.0, 0.0, longestFrameSeconds);
    g.lastFrameMs = now;
    g.display->beginFrame();
    g.screen = g.display->screenShape();
    g.world.step(float(seconds));
    g.display->endFrame();
    if (++g.frames == 1) {
        reportGameStarted();
        char line[200];
        std::snprintf(line, sizeof line, "web: first frame %.0f ms after navigation (main %.0f, content %.0f, scene %.0f, window %.0f)",
                      emscripten_get_now(), g.mainAt, g.contentAt, g.sceneAt, g.windowAt);
        pageLog->info(line);
    }
}

// A hidden page stops its frames (browsers slow them to a crawl anyway); shown again, the
// game resumes from the moment it was hidden.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    if (!game || bool(e->hidden) == game->hidden) return EM_FALSE;
    game->hidden = e->hidden;
    if (game->hidden) {
        emscripten_pause_main_loop();
        pageLog->info("page hidden: game paused");
    } else {
        game->lastFrameMs = emscripten_get_now();
        emscripten_resume_main_loop();
        pageLog->info("page shown: game resumed");
    }
    return EM_FALSE;
}

// The page may name the first scene (?scene=Level007), for trying a level directly.
EM_JS(char*, cdRequestedScene, (), {
    const name = new URLSearchParams(location.search).get('scene');
    return name ? allocateUTF8(name) : 0;
});

std::string requestedScene(const ContentLibrary& content, Log& log)
{
    std::string scene = content.buildList().empty() ? std::string() : content.buildList().front();
    if (char* asked = cdRequestedScene()) {
        const std::string name(asked);
        std::free(asked);
        if (isSafeContentName(name))
            scene = name;
        else
            log.warning("page address: scene=\"" + name + "\" is not a scene name; starting at \"" + scene + "\"");
    }
    return scene;
}

std::unique_ptr<SqliteStore> openStore(Log& log)
{
    const BrowserStorage storage = browserStorage();
    if (!storage.persistent) {
        const std::string line = "saved progress is kept in memory only, this session: " + storage.reason;
        log.warning(line);
        showPageNotice(line);
    }
    auto store = SqliteStore::open(storage.folder, log);
    if (storage.persistent) store->setAfterWrite(&flushBrowserStorage);
    return store;
}

int fail(Log& log, const std::string& why)
{
    log.error(why);
    reportGameFailed(why);
    return 1;
}

} // namespace

} // namespace cd

// Read-only hooks for the browser tests and for looking into a running page from the
// console: what runs, and where things are in the picture.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* cd_web_scene() { return cd::game ? cd::game->world.activeSceneName().c_str() : ""; }

// "x y" of an active object in the picture, normalised like pointer events (0 0 top left,
// 1 1 bottom right of the 9:16 picture): an interface object's rectangle centre, or a
// world object's position through the main camera; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* cd_web_locate(const char* path)
{
    static std::string answer;
    answer.clear();
    if (!cd::game) return answer.c_str();
    cd::World& world = cd::game->world;
    const cd::GameObject* object = world.find(path);
    if (!object || !object->activeInHierarchy()) return answer.c_str();
    cd::Vec2 at;
    if (object->getComponent<cd::RectTransform>()) {
        const cd::CanvasRect r = cd::game->systems.ui.rectOf(*object);
        at = cd::game->systems.ui.canvasToViewport({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    } else if (const cd::Camera* camera = cd::Camera::main(world)) {
        const cd::Vec3 p = camera->worldToViewportPoint(object->transform().position());
        if (p.z <= 0.0f) return answer.c_str();
        at = {p.x, p.y};
    } else {
        return answer.c_str();
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.5f %.5f", double(at.x), double(at.y));
    answer = text;
    return answer.c_str();
}

// The picture in the canvas's pixels, and the canvas's size: "x y width height canvasWidth canvasHeight".
EMSCRIPTEN_KEEPALIVE const char* cd_web_viewport()
{
    static std::string answer;
    if (!cd::game || !cd::game->display) return "";
    const cd::Window& w = cd::game->display->window();
    const cd::PixelRect v = w.viewport();
    answer = std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.width) + " " + std::to_string(v.height) +
             " " + std::to_string(w.drawableWidth()) + " " + std::to_string(w.drawableHeight());
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int cd_web_setting(const char* key) { return cd::game ? cd::game->world.store().read(key) : 0; }

EMSCRIPTEN_KEEPALIVE double cd_web_frames() { return cd::game ? double(cd::game->frames) : 0.0; }

// Frame times, draw calls and triangles so far, and when the first frame was out (in
// milliseconds from the page's navigation, the origin of the browser's clock).
EMSCRIPTEN_KEEPALIVE const char* cd_web_stats()
{
    static std::string answer;
    if (!cd::game || !cd::game->display) return "";
    auto intervals = cd::game->stepIntervalsMs;
    char steps[96] = "";
    if (!intervals.empty()) {
        std::nth_element(intervals.begin(), intervals.begin() + std::ptrdiff_t(intervals.size() / 2), intervals.end());
        std::snprintf(steps, sizeof steps, "; steps every %.1f ms median", double(intervals[intervals.size() / 2]));
    }
    answer = cd::game->display->statsSummary(cd::Display::Clock::time_point{}) + steps;
    return answer.c_str();
}

} // extern "C"

int main()
{
    using namespace cd;
    static Log log;
    pageLog = &log;
    const double mainAt = emscripten_get_now();

    auto store = openStore(log);
    static ContentLibrary content("/content");
    if (auto error = prepareContent(content)) return fail(log, *error);
    const double contentAt = emscripten_get_now();
    const std::string scene = requestedScene(content, log);
    if (scene.empty()) return fail(log, "/content/build.json: field \"scenes\" is empty; there is no scene to start");

    game = new WebGame(std::move(store), log);
    game->world.setSceneSource(&content);
    if (auto error = game->world.loadSceneNow(scene)) return fail(log, *error);
    game->mainAt = mainAt;
    game->contentAt = contentAt;
    game->sceneAt = emscripten_get_now();

    std::string error;
    game->display = WindowDisplay::open(log, WindowSettings{}, error);
    if (!game->display) return fail(log, "cannot draw: " + error);
    game->windowAt = emscripten_get_now();
    game->display->attach(game->world);
    InputSystem& input = game->systems.input;
    UiSystem& ui = game->systems.ui;
    game->display->setPointerSink([&input](const PointerEvent& e) { input.push(e); });
    game->display->setKeySink([&input](KeyCommand key) { input.push(key); });
    game->display->setFocusSink([](bool focused) { game->world.setApplicationFocused(focused); });
    game->display->setUiSource([&ui](UiDrawList& list) { ui.buildDrawList(list); });

    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &onVisibility);
    // Frames at the browser's animation-frame rate; main returns to the page here.
    emscripten_set_main_loop(&frame, 0, EM_FALSE);
    return 0;
}
