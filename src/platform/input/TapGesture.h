#pragma once

#include "platform/scene/ClassInfo.h"

#include <functional>
#include <vector>

namespace cd {

// Recognises taps on the game: a finger (or click) that did not go down on an interface
// control, and lifted within maxSeconds (unscaled) without ever straying more than
// maxMovement canvas units from where it went down. A finger on the touchpad counts.
//
// Game code adds what a tap does:
//   tap->addListener([this](Vec2 viewportPoint) { pickAt(viewportPoint); });
// The point is the pointer's screen position at the lift, in normalised viewport units,
// ready for the camera's ray. Listeners run in the order added, in the Input phase.
class TapGesture : public Component {
public:
    using Listener = std::function<void(Vec2 viewportPoint)>;

    float maxSeconds = 0.3f;
    float maxMovement = 20.0f;

    // Returns an id for removeListener. Remove it before whatever it captures goes away.
    int addListener(Listener listener);
    void removeListener(int id);

    // Called by the input system for every finger on the game that lifted.
    void offer(Vec2 viewportPoint, double heldSeconds, float travel);

    static void describe(ClassBuilder<TapGesture>& c) { c.field("maxSeconds", &TapGesture::maxSeconds).field("maxMovement", &TapGesture::maxMovement); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

} // namespace cd
