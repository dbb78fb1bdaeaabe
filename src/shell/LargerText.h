#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"
#include "shell/AccessibilitySwitches.h"

#include <utility>
#include <vector>

namespace cd {

class Text;

// While the larger-text switch is on, every text below its object (a canvas) is one step
// larger than authored, up to headings: a text authored larger than `largestScaled`
// canvas units is big enough already, and its line has no room to grow.
class LargerText : public Component, public AccessibilityListener {
public:
    static constexpr float step = 1.2f;
    float largestScaled = 80.0f;

    void applyAccessibility() override;

    static void describe(ClassBuilder<LargerText>& c) { c.field("largestScaled", &LargerText::largestScaled); }

protected:
    void start() override;

private:
    void remember(GameObject& object);

    std::vector<std::pair<Text*, float>> authored_; // each text and its authored size
};

} // namespace cd
