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
    originalRotation = transform().rotation();
}

void Billboard::update()
{
    if (camTransform) transform().setRotation(camTransform->transform().rotation() * originalRotation);
}

} // namespace cd
