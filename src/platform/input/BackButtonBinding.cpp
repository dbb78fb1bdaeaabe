/*
 * Hands onBack to invokeAll along with the world's log and a label naming the object.
 */
#include "platform/input/BackButtonBinding.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace cd {

void BackButtonBinding::fire() { invokeAll(onBack, world().log(), "back binding on \"" + gameObject().name() + "\""); }

} // namespace cd
