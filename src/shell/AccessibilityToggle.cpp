/*
 * Ties a button and its mark to one stored switch. awake turns the key text into which_, which
 * start and Toggle then rely on; an unknown key is logged, and leaves Toggle without effect and
 * the mark hidden.
 */
#include "shell/AccessibilityToggle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace cd {

void AccessibilityToggle::describe(ClassBuilder<AccessibilityToggle>& c)
{
    c.field("key", &AccessibilityToggle::key).field("onMark", &AccessibilityToggle::onMark).operation("Toggle", &AccessibilityToggle::Toggle);
}

void AccessibilityToggle::awake()
{
    which_ = accessibilitySwitchWithKey(key);
    if (!which_) world().log().error("AccessibilityToggle on \"" + gameObject().name() + "\": \"" + key + "\" is not an accessibility switch");
}

void AccessibilityToggle::Toggle()
{
    // The mark is not touched here: setAccessibility calls applyAccessibility on the scene's
    // listeners, this one among them.
    if (which_) setAccessibility(world(), *which_, !accessibilityOn(world(), *which_));
}

void AccessibilityToggle::applyAccessibility()
{
    if (GameObject* mark = onMark.get()) mark->setActive(which_ && accessibilityOn(world(), *which_));
}

} // namespace cd
