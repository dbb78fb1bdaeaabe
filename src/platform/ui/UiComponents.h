#pragma once

namespace cd {

// Registers the interface components (Canvas, RectTransform, Image, Text, Button,
// ScrollRect, Mask) with the component registry.
void registerUiComponents();

} // namespace cd
