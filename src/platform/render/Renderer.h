#pragma once

#include "platform/ui/DrawList.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cd {

class Log;
class Window;
class World;

// Counts of the last frame drawn.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int batches = 0;   // instanced mesh batches, shadow pass included
    int instances = 0; // mesh renderers drawn
    int particles = 0;
    float cpuMilliseconds = 0.0f; // gathering and issuing the frame
};

// Draws the world through its main camera, then the interface on top, into the
// window's game viewport. Lives on the thread and GL context of the window. Attached to
// a world it draws in the world's Render phase and is its Renderer service.
class Renderer {
public:
    // Null, and why, when the shaders do not build on this GL. With a `shaderCache`
    // folder, linked programs are kept there for the next start.
    static std::unique_ptr<Renderer> create(Window& window, Log& log, std::string& error, const std::filesystem::path& shaderCache = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void attach(World& world);
    void detach();

    // Draws one frame of `world` (attach does this each frame).
    void render(const World& world);

    // Called each frame for what the interface wants drawn over the scene.
    void setUiSource(std::function<void(UiDrawList&)> source);

    // The next frame is also read back; takeCapture() then holds it (RGBA, top row first).
    void requestCapture();
    std::optional<ImageData> takeCapture();

    const RenderStats& lastStats() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Writes RGBA or grey pixels as a PNG; false and why on failure.
bool writePng(const std::string& path, const ImageData& image, std::string& error);

} // namespace cd
