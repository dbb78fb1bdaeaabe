#pragma once

#include "platform/engine/ScreenShape.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/Viewport.h"

#include <functional>
#include <memory>
#include <string>

namespace cd {

struct WindowSettings {
    std::string title = "Copperdrake";
    int width = 540; // window points; portrait 9:16 unless --window-size says otherwise
    int height = 960;
    bool hidden = false;
    bool vsync = false;
};

// The desktop window and its OpenGL context (desktop 3.3 core, or OpenGL ES 3 when that
// is all there is or COPPERDRAKE_GL=es asks for it). The game picture fills the whole
// window, whatever its shape. Input arrives through the sinks, already turned into
// pointer events of that picture.
class Window {
public:
    // Null, and why, when there is no display or no suitable GL.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::function<void(const PointerEvent&)> onPointer;
    std::function<void(KeyCommand)> onKey;
    std::function<void(bool focused)> onFocus;

    // Handles what the system sent since the last call: input to the sinks, resizes,
    // and the close button.
    void pollEvents();
    bool closeRequested() const;
    void requestClose();
    void present();

    // Drawable pixels (more than window points on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // The game picture: the whole drawable, in pixels from the top left.
    PixelRect viewport() const;
    // The drawable's size with its safe-area insets. A desktop window has none of its
    // own; a platform that knows them (a phone, a browser's env(safe-area-inset-*))
    // passes them to setSafeAreaInsets, as does a run that simulates a notch.
    ScreenShape screenShape() const;
    void setSafeAreaInsets(SafeInsets insets);

    bool isGles() const;
    std::string glDescription() const; // version and renderer, for the log

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace cd
