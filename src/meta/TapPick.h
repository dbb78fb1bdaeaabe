#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class TapGesture;

// What the level map adds to the tap gesture on its object: every tap it accepts casts
// a ray from the main camera through the tapped point, and one that hits something
// names the object hit. LevelController reads and clears the flag.
class TapPick : public Component {
public:
    static constexpr float rayLength = 100.0f; // world units

    bool useEnergy = false;  // a tap hit an object; cleared by LevelController
    std::string levelName;   // the name of the object the last such tap hit

    static void describe(ClassBuilder<TapPick>& c);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void pick(Vec2 viewportPoint);

    Ref<TapGesture> gesture_;
    int listener_ = 0;
    bool cameraMissingReported_ = false;
};

} // namespace cd
