#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// The shield skins on the character: nine scene objects, held for the scene's sake.
// Nothing switches them during a level.
class PlayerSkinController : public Component {
public:
    Ref<GameObject> ShieldSkin01, ShieldSkin02, ShieldSkin03, ShieldSkin04, ShieldSkin05, ShieldSkin06, ShieldSkin07,
        ShieldSkin08, ShieldSkin09;

    static void describe(ClassBuilder<PlayerSkinController>& c);
};

} // namespace cd
