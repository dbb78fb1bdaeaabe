// The window of the browser build: a WebGL2 context on the page's canvas, which fills
// the page, and the game picture fills the canvas, as on the desktop; the safe area is the
// page's env(safe-area-inset-*) (a phone's notch and rounded corners). Touch and
// mouse come from the canvas's html5 events; Escape and the browser's back button are the
// back key. Events are queued as they arrive and handed on in pollEvents, so the game
// sees them in its input phase as it does on the desktop.

#include "platform/render/Window.h"

#include "platform/render/gl/Gl.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace cd {

namespace {

constexpr const char* canvasSelector = "#canvas";

// The browser's back button, pressed since the last poll (through cd_web_back).
bool backPending = false;

// One of the page's safe-area insets in CSS pixels: 0 top, 1 right, 2 bottom, 3 left
// (web/index.html keeps them on #safe-area as padding).
EM_JS(double, cdSafeInset, (int side), {
    const probe = document.getElementById('safe-area');
    if (!probe) return 0;
    const style = getComputedStyle(probe);
    const value = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side];
    return parseFloat(value) || 0;
});

} // namespace

struct Window::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    PointerTranslator pointers;
    PixelRect viewport;
    SafeInsets safeArea;
    int drawableWidth = 1, drawableHeight = 1;
    double cssWidth = 1.0, cssHeight = 1.0;
    bool closeRequested = false;
    bool focused = true; // the game learns of a change at the next poll
    bool reportedFocus = true;
    // What arrived since the last poll, in order.
    std::vector<std::variant<PointerEvent, KeyCommand>> queued;

    ~Impl()
    {
        emscripten_html5_remove_all_event_listeners();
        if (context) emscripten_webgl_destroy_context(context);
    }

    void queue(const std::optional<PointerEvent>& e)
    {
        if (e) queued.emplace_back(*e);
    }

    // The player left the page: held fingers and buttons never lift, and the game pauses
    // as it does when the desktop window loses focus.
    void leave()
    {
        for (const PointerEvent& e : pointers.cancelAll()) queued.emplace_back(e);
        queued.emplace_back(KeyCommand::FocusLost);
        focused = false;
    }

    // The canvas is laid out by the page; its backing store follows its size in device pixels.
    void refreshSize()
    {
        emscripten_get_element_css_size(canvasSelector, &cssWidth, &cssHeight);
        cssWidth = std::max(cssWidth, 1.0);
        cssHeight = std::max(cssHeight, 1.0);
        const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
        drawableWidth = std::max(int(std::lround(cssWidth * ratio)), 1);
        drawableHeight = std::max(int(std::lround(cssHeight * ratio)), 1);
        emscripten_set_canvas_element_size(canvasSelector, drawableWidth, drawableHeight);
        viewport = {0, 0, drawableWidth, drawableHeight};
        safeArea = {float(cdSafeInset(0) * ratio), float(cdSafeInset(1) * ratio), float(cdSafeInset(2) * ratio),
                    float(cdSafeInset(3) * ratio)};
        pointers.setViewport(viewport, Vec2(float(drawableWidth), float(drawableHeight)),
                             Vec2(float(drawableWidth / cssWidth), float(drawableHeight / cssHeight)));
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data)
    {
        auto& w = *static_cast<Impl*>(data);
        const auto kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? PointerEvent::Type::Down
                          : type == EMSCRIPTEN_EVENT_TOUCHEND  ? PointerEvent::Type::Up
                          : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerEvent::Type::Move
                                                               : PointerEvent::Type::Cancel;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const Vec2 fraction(float(double(t.targetX) / w.cssWidth), float(double(t.targetY) / w.cssHeight));
            w.queue(w.pointers.finger(kind, std::int64_t(t.identifier), fraction));
        }
        return EM_TRUE; // no mouse events made up from the touch, no scrolling or zoom
    }

    // Presses start on the canvas; moves and releases are followed on the whole page, so a
    // drag that leaves the canvas still ends.
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data)
    {
        auto& w = *static_cast<Impl*>(data);
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        const Vec2 point(float(e->targetX), float(e->targetY));
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
            w.queue(w.pointers.mouseMove(point));
        else
            w.queue(w.pointers.mouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, point));
        return EM_TRUE;
    }

    static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* data)
    {
        if (e->repeat || std::string_view(e->key) != "Escape") return EM_FALSE;
        static_cast<Impl*>(data)->queued.emplace_back(KeyCommand::Back);
        return EM_TRUE;
    }

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* data)
    {
        static_cast<Impl*>(data)->refreshSize();
        return EM_FALSE;
    }

    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* data)
    {
        static_cast<Impl*>(data)->leave();
        return EM_FALSE;
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data)
    {
        auto& w = *static_cast<Impl*>(data);
        if (e->hidden)
            w.leave();
        else
            w.focused = true;
        return EM_FALSE;
    }

    static EM_BOOL onFocus(int, const EmscriptenFocusEvent*, void* data)
    {
        static_cast<Impl*>(data)->focused = true;
        return EM_FALSE;
    }

    void listen()
    {
        emscripten_set_touchstart_callback(canvasSelector, this, EM_TRUE, &onTouch);
        emscripten_set_touchmove_callback(canvasSelector, this, EM_TRUE, &onTouch);
        emscripten_set_touchend_callback(canvasSelector, this, EM_TRUE, &onTouch);
        emscripten_set_touchcancel_callback(canvasSelector, this, EM_TRUE, &onTouch);
        emscripten_set_mousedown_callback(canvasSelector, this, EM_TRUE, &onMouse);
        emscripten_set_mousemove_callback(canvasSelector, this, EM_TRUE, &onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &onMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &onKey);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &onResize);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &onBlur);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &onFocus);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &onVisibility);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error)
{
    (void)settings; // the page decides the canvas's size; the title is the page's
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // Kept so that a page screenshot and a capture see the last frame.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;

    auto impl = std::make_unique<Impl>();
    impl->context = emscripten_webgl_create_context(canvasSelector, &attributes);
    if (impl->context <= 0) {
        impl->context = 0;
        error = "this browser gives no WebGL2 context";
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    impl->refreshSize();
    impl->listen();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::pollEvents()
{
    Impl& w = *impl_;
    if (w.focused != w.reportedFocus && onFocus) onFocus(w.focused);
    w.reportedFocus = w.focused;
    if (backPending) {
        backPending = false;
        w.queued.emplace_back(KeyCommand::Back);
    }
    auto events = std::move(w.queued);
    w.queued.clear();
    for (const auto& e : events) {
        if (const auto* pointer = std::get_if<PointerEvent>(&e)) {
            if (onPointer) onPointer(*pointer);
        } else if (onKey) {
            onKey(std::get<KeyCommand>(e));
        }
    }
}

bool Window::closeRequested() const { return impl_->closeRequested; }
void Window::requestClose() { impl_->closeRequested = true; }
void Window::present() {} // the browser shows the canvas when the animation frame returns
int Window::drawableWidth() const { return impl_->drawableWidth; }
int Window::drawableHeight() const { return impl_->drawableHeight; }
PixelRect Window::viewport() const { return impl_->viewport; }
ScreenShape Window::screenShape() const { return {impl_->drawableWidth, impl_->drawableHeight, impl_->safeArea}; }
void Window::setSafeAreaInsets(SafeInsets insets) { impl_->safeArea = insets; }
bool Window::isGles() const { return true; }

std::string Window::glDescription() const { return gl::driverText(GL_VERSION) + ", " + gl::driverText(GL_RENDERER); }

} // namespace cd

// The page calls this when the browser's back button is pressed (see web/pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void cd_web_back()
{
    cd::backPending = true;
}
