#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <functional>

namespace cd {

class Text;

// One house video: a short film of the game that the HouseVideo provider shows full
// screen. Its camera flies round the film's arena (a slow arc at a fixed height, always
// looking at the arena's centre), a label counts the seconds left, and its close button
// calls Close. The provider advances it with real time, so it plays while the scene
// beneath it is held.
class HouseFilm : public Component {
public:
    // Scene data.
    Ref<GameObject> flightCamera;
    Vec3 centre{0.0f};      // what the camera looks at, in the film's own space
    float radius = 9.0f;    // of the arc, in units
    float height = 4.0f;    // of the camera above the centre
    float startDegrees = -40.0f;
    float sweepDegrees = 80.0f; // how far round the arc turns over the whole film
    Ref<Text> countdown;        // the whole seconds left

    // Moves the film on by `seconds` of a film `length` seconds long.
    void advance(float seconds, float length);
    float elapsed() const { return elapsed_; }

    // Bound to the close button.
    void Close();
    std::function<void()> onClose;

    static void describe(ClassBuilder<HouseFilm>& c);

private:
    void placeCamera(float progress);

    float elapsed_ = 0.0f;
};

} // namespace cd
