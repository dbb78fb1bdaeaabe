#pragma once

#include "platform/engine/Component.h"

namespace cd {

// The base of every interface component, so that the layout walk sorts an object's
// components with one cast each instead of one per kind it looks for.
class UiPart : public Component {
public:
    enum class Role { Layout, Canvas, Mask, Graphic, Button, ScrollView, Control, Touch };
    virtual Role uiRole() const = 0;
};

} // namespace cd
