/*
 * Joins a window and its renderer into one display and gathers timings for a closing summary.
 * Input sinks go to the window, while the interface source and captures go to the renderer. A
 * frame runs from beginFrame(), which polls input, through the drawing done by the attached world,
 * to endFrame(), which presents and records one sample in each list.
 */
#include "platform/render/WindowDisplay.h"

#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <cstdio>

namespace cd {

namespace {

// The value below which `fraction` of the values lie (nearest rank).
template <class T>
T percentile(std::vector<T> values, double fraction)
{
    if (values.empty()) return T{};
    // Takes its own copy because nth_element reorders it. Four values at 0.5 give rank 2, the
    // third smallest; the cap keeps a fraction of 1 inside the list.
    const auto rank = std::min(values.size() - 1, std::size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(rank), values.end());
    return values[rank];
}

template <class T>
T median(std::vector<T> values)
{
    return percentile(std::move(values), 0.5);
}

} // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::open(Log& log, const WindowSettings& settings, std::string& error, const std::filesystem::path& shaderCache)
{
    std::unique_ptr<WindowDisplay> display(new WindowDisplay());
    display->window_ = Window::open(settings, error);
    if (!display->window_) return nullptr;
    // The renderer needs the window's live GL context, so it is created second. It is also
    // declared after the window, so it is destroyed first, while that context still exists.
    display->renderer_ = Renderer::create(*display->window_, log, error, shaderCache);
    if (!display->renderer_) return nullptr;
    return display;
}

void WindowDisplay::attach(World& world) { renderer_->attach(world); }

WindowDisplay::~WindowDisplay() = default;

void WindowDisplay::setPointerSink(std::function<void(const PointerEvent&)> sink) { window_->onPointer = std::move(sink); }
void WindowDisplay::setKeySink(std::function<void(KeyCommand)> sink) { window_->onKey = std::move(sink); }
void WindowDisplay::setFocusSink(std::function<void(bool)> sink) { window_->onFocus = std::move(sink); }
void WindowDisplay::setUiSource(std::function<void(UiDrawList&)> source) { renderer_->setUiSource(std::move(source)); }

ScreenShape WindowDisplay::screenShape() const { return window_->screenShape(); }
void WindowDisplay::setSafeAreaInsets(SafeInsets insets) { window_->setSafeAreaInsets(insets); }

bool WindowDisplay::beginFrame()
{
    // Taken before polling, so time spent in the input sinks counts towards the frame.
    frameStart_ = Clock::now();
    window_->pollEvents();
    return !window_->closeRequested();
}

void WindowDisplay::endFrame()
{
    window_->present();
    // Read after the swap, so any wait for vsync is part of the frame time, unlike the renderer's
    // own cpuMilliseconds.
    const auto now = Clock::now();
    if (!presented_) {
        presented_ = true;
        firstPresent_ = now;
    }
    const RenderStats& s = renderer_->lastStats();
    frameMs_.push_back(std::chrono::duration<float, std::milli>(now - frameStart_).count());
    renderMs_.push_back(s.cpuMilliseconds);
    drawCalls_.push_back(s.drawCalls);
    triangles_.push_back(s.triangles);
}

void WindowDisplay::captureNextFrame() { renderer_->requestCapture(); }

bool WindowDisplay::writeCapture(const std::string& path, std::string& error)
{
    // Needs captureNextFrame() and then a drawn frame first; otherwise there is no image and the
    // error says so.
    auto image = renderer_->takeCapture();
    if (!image) {
        error = path + ": no frame was captured";
        return false;
    }
    return writePng(path, *image, error);
}

std::string WindowDisplay::statsSummary(Clock::time_point launchedAt) const
{
    // The lists grow together, so this one check covers them all: max_element below must not be
    // dereferenced on an empty list, and firstPresent_ is set only once a frame has been
    // presented.
    if (frameMs_.empty()) return "render: no frames";
    const double firstMs = std::chrono::duration<double, std::milli>(firstPresent_ - launchedAt).count();
    char line[512];
    // snprintf cuts the text to fit the buffer and always ends it with a null.
    std::snprintf(line, sizeof line,
                  "render: %zu frames; frame %.2f ms median, %.2f ms p99, %.2f ms worst (issuing %.2f ms median); draw calls %d median, "
                  "%d most; triangles %d median; first frame presented %.1f ms after start",
                  frameMs_.size(), double(median(frameMs_)), double(percentile(frameMs_, 0.99)), double(*std::max_element(frameMs_.begin(), frameMs_.end())),
                  double(median(renderMs_)), median(drawCalls_), *std::max_element(drawCalls_.begin(), drawCalls_.end()),
                  median(triangles_), firstMs);
    return line;
}

} // namespace cd
