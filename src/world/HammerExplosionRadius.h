#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class PlayerUpgrades;

// Sizes the hammer's explosion effect by the hammer radius rank, once at start:
// scale 1.0 at rank 0 up to 1.5 at rank 5.
class HammerExplosionRadius : public Component {
public:
    Ref<PlayerUpgrades> playerUpgrades;

    static void describe(ClassBuilder<HammerExplosionRadius>& c);

protected:
    void start() override;
};

} // namespace cd
