#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// Keeps an object turned with the camera ("Main Camera"): every frame its rotation is
// the camera's times its own (local) rotation at start, whatever its parent's turn.
class Billboard : public Component {
public:
    Ref<GameObject> camTransform;
    Quat originalRotation = identityRotation;

    static void describe(ClassBuilder<Billboard>& c);

protected:
    void start() override;
    void update() override;
};

} // namespace cd
