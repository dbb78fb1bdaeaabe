#pragma once

// Part of the device module: the Display of a real window and its GL renderer.

#include "platform/render/Display.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace cd {

class Log;
class Renderer;
class Window;
struct WindowSettings;

class WindowDisplay final : public Display {
public:
    // Null, and why, when there is no window or no usable GL. `shaderCache` as for Renderer::create.
    static std::unique_ptr<WindowDisplay> open(Log& log, const WindowSettings& settings, std::string& error,
                                               const std::filesystem::path& shaderCache = {});
    ~WindowDisplay() override;

    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }

    void attach(World& world) override;
    void setPointerSink(std::function<void(const PointerEvent&)> sink) override;
    void setKeySink(std::function<void(KeyCommand)> sink) override;
    void setFocusSink(std::function<void(bool focused)> sink) override;
    void setUiSource(std::function<void(UiDrawList&)> source) override;
    ScreenShape screenShape() const override;
    void setSafeAreaInsets(SafeInsets insets) override;
    bool beginFrame() override;
    void endFrame() override;
    void captureNextFrame() override;
    bool writeCapture(const std::string& path, std::string& error) override;
    std::string statsSummary(Clock::time_point launchedAt) const override;

private:
    WindowDisplay() = default;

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
