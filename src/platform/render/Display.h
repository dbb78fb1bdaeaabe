#pragma once

#include "platform/engine/ScreenShape.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/DrawList.h"

#include <chrono>
#include <functional>
#include <string>

namespace cd {

class World;

// A windowed run: the window, its renderer attached to the world, and what the frames
// cost. The app loop calls beginFrame, steps the world (which draws), then endFrame.
// Opened through the device module (platform/device/Devices.h).
class Display {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Display() = default;

    // From now on each frame of `world` draws into the window.
    virtual void attach(World& world) = 0;

    // Where input goes and where the interface comes from (the input and interface
    // systems, once the app wires them).
    virtual void setPointerSink(std::function<void(const PointerEvent&)> sink) = 0;
    virtual void setKeySink(std::function<void(KeyCommand)> sink) = 0;
    // Told true or false as the window gains or loses the input focus.
    virtual void setFocusSink(std::function<void(bool focused)> sink) = 0;
    virtual void setUiSource(std::function<void(UiDrawList&)> source) = 0;

    // The picture's size in pixels and its safe area, as of the last beginFrame. A desktop
    // window has no insets unless told some (a simulated notch).
    virtual ScreenShape screenShape() const = 0;
    virtual void setSafeAreaInsets(SafeInsets insets) = 0;

    // Events of the window; false once it was asked to close.
    virtual bool beginFrame() = 0;
    virtual void endFrame() = 0;

    // The frame after this call is kept; writeCapture saves it as a PNG.
    virtual void captureNextFrame() = 0;
    virtual bool writeCapture(const std::string& path, std::string& error) = 0;

    // Median and worst frame times, draw calls and triangles per frame, and how long after
    // `launchedAt` the first frame was presented.
    virtual std::string statsSummary(Clock::time_point launchedAt) const = 0;
};

} // namespace cd
