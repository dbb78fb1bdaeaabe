/*
 * Turns the element a little each update.
 */
#include "world/RotateUI.h"

#include "platform/engine/World.h"

namespace cd {

void RotateUI::describe(ClassBuilder<RotateUI>& c) { c.field("speed", &RotateUI::speed); }

// At speed 90, a 0.1 s frame turns it -9 degrees.
void RotateUI::update() { transform().rotate(axis::forward, -(speed * world().time().deltaTime()), Space::Self); }

} // namespace cd
