/*
 * Opens an SDL window with a usable OpenGL context and translates SDL events into calls on the
 * window's sinks. Opening tries desktop core first and then ES, unless the environment names one,
 * and checks the version actually received. Each poll drains the event queue: pointer input passes
 * through the PointerTranslator, size changes refresh the scales it uses, and close events set a
 * flag that the caller reads. Context, window and video subsystem share one owner, so a failed
 * opening is undone by the same destructor as a normal shutdown.
 */
#include "platform/render/Window.h"

#include "platform/render/gl/Gl.h"
#include "platform/sdl/SdlSubsystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cd {

struct Window::Impl {
    enum class GlFlavour { Core, Es };
    static bool tryOpen(Impl& impl, const WindowSettings& settings, GlFlavour flavour, std::string& error);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool closeRequested = false;
    PointerTranslator pointers;
    PixelRect viewport;
    int drawableWidth = 1, drawableHeight = 1;
    SafeInsets safeArea;

    // The context goes before the window it was made for, and the video subsystem last. Both
    // handles may be null here, when opening stopped early.
    ~Impl()
    {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        quitSdlSubsystem(SDL_INIT_VIDEO);
    }

    // Must run after the window exists and again on every size change, or pointer positions would
    // be scaled by the old size. A 540 by 960 point window with a 1080 by 1920 drawable gives 2
    // pixels per point on both axes. Sizes are held to at least 1 so that a collapsed window
    // causes no division by zero.
    void refreshSize()
    {
        int w = 1, h = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        drawableWidth = std::max(pw, 1);
        drawableHeight = std::max(ph, 1);
        viewport = {0, 0, drawableWidth, drawableHeight};
        pointers.setViewport(viewport, Vec2(float(drawableWidth), float(drawableHeight)),
                             Vec2(float(drawableWidth) / float(std::max(w, 1)), float(drawableHeight) / float(std::max(h, 1))));
    }
};

// Tries one kind of context; on failure leaves nothing behind and says why.
bool Window::Impl::tryOpen(Impl& impl, const WindowSettings& settings, GlFlavour flavour, std::string& error)
{
    // SDL keeps these attributes between calls and reads them when the window and context are
    // created, so a second attempt must clear the first one's profile and all of them must be set
    // before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    if (flavour == GlFlavour::Core) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                   settings.height, flags);
    if (!impl.window) {
        error = SDL_GetError();
        return false;
    }
    impl.context = SDL_GL_CreateContext(impl.window);
    if (impl.context) {
        // Creating the context also made it current, which epoxy needs to answer. The driver may
        // hand back something other than what was asked for, so the kind and version are read from
        // the context itself.
        const bool desktop = epoxy_is_desktop_gl();
        const int version = epoxy_gl_version();
        // epoxy packs the version as ten times major plus minor, so 33 is 3.3 and 30 is 3.0.
        if ((desktop && version >= 33) || (!desktop && version >= 30)) {
            // Records what was received, not the flavour requested.
            impl.gles = !desktop;
            return true;
        }
        error = std::string("the GL context is version ") + std::to_string(version / 10) + "." + std::to_string(version % 10);
        SDL_GL_DeleteContext(impl.context);
        impl.context = nullptr;
    } else {
        error = SDL_GetError();
    }
    // The window goes too, since its pixel format was chosen for these attributes; the next
    // attempt makes its own. Nulling the handles keeps the destructor from freeing them twice.
    SDL_DestroyWindow(impl.window);
    impl.window = nullptr;
    return false;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error)
{
    // A finger is a finger: no mouse events made up from touches, and the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as a key event, which pollEvents() turns into
    // KeyCommand::Back, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (initSdlSubsystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Made only once the subsystem has started, because its destructor shuts it down. Every early
    // return from here on relies on that.
    auto impl = std::make_unique<Impl>();
    // Without a display SDL falls back to drawing unseen; only do that when asked to.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An unseen driver is accepted only when SDL_VIDEODRIVER names that same one: with the
    // variable unset, ending up on "dummy" is an error.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && std::strcmp(asked, driver) == 0)) {
        error = "no display (SDL_VIDEODRIVER=offscreen draws without one)";
        return nullptr;
    }

    const char* wanted = std::getenv("COPPERDRAKE_GL");
    const bool onlyEs = wanted && std::strcmp(wanted, "es") == 0;
    const bool onlyCore = wanted && std::strcmp(wanted, "core") == 0;
    std::string coreError, esError;
    // Any other value of COPPERDRAKE_GL, or none, leaves both flags false, so core is tried first
    // and ES only if it fails.
    bool opened = !onlyEs && Impl::tryOpen(*impl, settings, Impl::GlFlavour::Core, coreError);
    if (!opened && !onlyCore) opened = Impl::tryOpen(*impl, settings, Impl::GlFlavour::Es, esError);
    if (!opened) {
        error = "no OpenGL 3.3 core or OpenGL ES 3.0 context";
        // A flavour that was skipped has no error text and is left out of the message.
        if (!coreError.empty()) error += "; core: " + coreError;
        if (!esError.empty()) error += "; ES: " + esError;
        return nullptr;
    }
    // The swap interval belongs to the current context, so it can be set only after one has
    // opened.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    impl->refreshSize();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::pollEvents()
{
    Impl& w = *impl_;
    auto send = [this](const std::optional<PointerEvent>& e) {
        // The translator returns nothing for input that should be ignored, and calling an empty
        // std::function would throw, so both are checked.
        if (e && onPointer) onPointer(*e);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: w.closeRequested = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Held pointers are cancelled before the key sink hears of the lost focus, since their
            // releases may never arrive.
            for (const PointerEvent& cancel : w.pointers.cancelAll()) send(cancel);
            if (onKey) onKey(KeyCommand::FocusLost);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) w.refreshSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                for (const PointerEvent& cancel : w.pointers.cancelAll()) send(cancel);
                if (onKey) onKey(KeyCommand::FocusLost);
            }
            // Runs after the cancels above, so on a loss the focus sink is called last.
            if ((e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) && onFocus)
                onFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) w.closeRequested = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL made from touches are dropped even though the hint turns them
            // off, otherwise one tap could count as both mouse and finger. Buttons other than the
            // left do nothing.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            send(w.pointers.mouseButton(e.type == SDL_MOUSEBUTTONDOWN, Vec2(float(e.button.x), float(e.button.y))));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            send(w.pointers.mouseMove(Vec2(float(e.motion.x), float(e.motion.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                              : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                       : PointerEvent::Type::Move;
            send(w.pointers.finger(type, std::int64_t(e.tfinger.fingerId), Vec2(e.tfinger.x, e.tfinger.y)));
            break;
        }
        case SDL_KEYDOWN:
            // Holding the key down sends Back once, not once per repeat.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                if (onKey) onKey(KeyCommand::Back);
            break;
        default: break;
        }
    }
}

// Once set, the flag stays set; a close event and requestClose() look the same to the caller.
bool Window::closeRequested() const { return impl_->closeRequested; }
void Window::requestClose() { impl_->closeRequested = true; }
void Window::present() { SDL_GL_SwapWindow(impl_->window); }
int Window::drawableWidth() const { return impl_->drawableWidth; }
int Window::drawableHeight() const { return impl_->drawableHeight; }
PixelRect Window::viewport() const { return impl_->viewport; }
ScreenShape Window::screenShape() const { return {impl_->drawableWidth, impl_->drawableHeight, impl_->safeArea}; }
void Window::setSafeAreaInsets(SafeInsets insets) { impl_->safeArea = insets; }
bool Window::isGles() const { return impl_->gles; }

std::string Window::glDescription() const { return gl::driverText(GL_VERSION) + ", " + gl::driverText(GL_RENDERER); }

} // namespace cd
