#include "world/Billboard.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void Billboard::describe(ClassBuilder<Billboard>& c)
{
    c.field("camTransform", &Billboard::camTransform).field("originalRotation", &Billboard::originalRotation);
}

void Billboard::start()
{
    camTransform = bindObjectByName(*this, "Main Camera");
    // Its own turn, not the one it inherits: a health bar on an enemy that faces the
    // player must not end up facing away from the camera.
    originalRotation = transform().localRotation();
}

void Billboard::update()
{
    if (camTransform) transform().setRotation(camTransform->transform().rotation() * originalRotation);
}

} // namespace cd
