/*
 * Records the authored size of the texts once at start, then computes every displayed size from
 * those records.
 */
#include "shell/LargerText.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace cd {

void LargerText::start()
{
    remember(gameObject());
    applyAccessibility();
}

void LargerText::remember(GameObject& object)
{
    if (auto* text = object.getComponent<Text>()) authored_.emplace_back(text, text->fontSize);
    for (std::size_t i = 0; i < object.childCount(); ++i) remember(object.child(i));
}

void LargerText::applyAccessibility()
{
    const float scale = accessibilityOn(world(), AccessibilitySwitch::LargerText) ? step : 1.0f;
    // Scaling from the authored size keeps repeated calls from compounding. With the default
    // limit, 50 becomes 60 and 80 becomes 96, while 81 stays 81.
    for (const auto& [text, size] : authored_) text->fontSize = size <= largestScaled ? size * scale : size;
}

} // namespace cd
