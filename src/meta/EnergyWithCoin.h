#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class CoinController;
class EnergyPool;
class Popup;

// The buy-energy button of a not-enough-energy panel: three units for coins, right where
// the player ran out. It sits only on that panel, so the pool is empty when it is pressed.
class EnergyWithCoin : public Component {
public:
    Ref<EnergyPool> energyPool;         // on "LifeSystem-Classic", found at start
    Ref<CoinController> coinController; // on "GameManager", found at start
    Ref<GameObject> Store;
    Ref<Popup> popup;                   // on "GameManager", found at start
    Ref<GameObject> NotEnoughEnergy;
    Ref<GameObject> NotEnoughCoins;

    void GiveThreeEnergy(int amount);

    static void describe(ClassBuilder<EnergyWithCoin>& c);

protected:
    void start() override;
};

} // namespace cd
