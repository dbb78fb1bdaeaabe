/*
 * Adds the interface component classes to the shared registry under string names that match the
 * class names; renaming a class leaves its registered name unchanged.
 */
#include "platform/ui/UiComponents.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace cd {

void registerUiComponents()
{
    auto& registry = ComponentRegistry::instance();
    registry.add<Canvas>("Canvas");
    registry.add<RectTransform>("RectTransform");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<ScrollRect>("ScrollRect");
    registry.add<Mask>("Mask");
}

} // namespace cd
