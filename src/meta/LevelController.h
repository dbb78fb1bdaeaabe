#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class EnergyPool;
class TapPick;

// Turns a tap on a 3D level marker into a level start for one unit of energy. With an
// empty pool any tap that hits something opens NotEnoughEnergy instead.
class LevelController : public Component {
public:
    // The object that carries the map's tap gesture and its pick.
    static constexpr const char* tapGestureObject = "TapGesture";

    Ref<TapPick> tapPick; // on "TapGesture", found at start
    Ref<EnergyPool> energyPool;
    Ref<GameObject> NotEnoughEnergy;

    static void describe(ClassBuilder<LevelController>& c);

protected:
    void start() override;
    void update() override;

private:
    void playTappedLevel();
};

} // namespace cd
