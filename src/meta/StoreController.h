#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class CoinController;
class EnergyPool;

// The energy store: three units of energy for coins, and the controls that add coins,
// add energy or refill the pool. Error panels show without a sound.
class StoreController : public Component {
public:
    Ref<EnergyPool> energyPool;        // on "LifeSystem-Classic", found at start
    Ref<CoinController> coinContoller; // on "GameManager", found at start
    Ref<GameObject> EnergyFullErrorPopup;
    Ref<GameObject> NotEnoughCoinsErrorPopup;

    // Refused while three more units would not fit entirely, or when coins are short.
    void AddThreeEnergyWithCoins(int amount);
    void AddCoins(int coins);
    void AddEnergy(int energy);
    void RefillEnergy();

    static void describe(ClassBuilder<StoreController>& c);

protected:
    void start() override;

private:
    void refreshCoins();
};

} // namespace cd
