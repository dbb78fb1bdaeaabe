#pragma once

#include "platform/input/PointerEvent.h"
#include "platform/ui/DrawList.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cd {

class Log;
class Renderer;
class Window;
class World;
struct WindowSettings;

// A windowed run: the window, its renderer attached to the world, and what the frames
// cost. The app loop calls beginFrame, steps the world (which draws), then endFrame.
class Display {
public:
    using Clock = std::chrono::steady_clock;

    // Null, and why, when there is no window or no usable GL. `shaderCache` as for Renderer::create.
    static std::unique_ptr<Display> open(Log& log, const WindowSettings& settings, std::string& error,
                                         const std::filesystem::path& shaderCache = {});
    // From now on each frame of `world` draws into the window.
    void attach(World& world);
    ~Display();

    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }

    // Where input goes and where the interface comes from (the input and interface
    // systems, once the app wires them).
    void setPointerSink(std::function<void(const PointerEvent&)> sink);
    void setKeySink(std::function<void(KeyCommand)> sink);
    void setUiSource(std::function<void(UiDrawList&)> source);

    // Events of the window; false once it was asked to close.
    bool beginFrame();
    void endFrame();

    // The frame after this call is kept; writeCapture saves it as a PNG.
    void captureNextFrame();
    bool writeCapture(const std::string& path, std::string& error);

    // Median and worst frame times, draw calls and triangles per frame, and how long after
    // `launchedAt` the first frame was presented.
    std::string statsSummary(Clock::time_point launchedAt) const;

private:
    Display() = default;

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    Clock::time_point frameStart_;
    std::vector<float> frameMs_;
    std::vector<int> drawCalls_;
    std::vector<int> triangles_;
    std::vector<float> renderMs_;
    Clock::time_point firstPresent_;
    bool presented_ = false;
};

} // namespace cd
