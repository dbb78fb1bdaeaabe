/*
 * Sells three units of energy for coins: GiveThreeEnergy checks the stored balance, fills the
 * pool, takes the price and hides the panel.
 */
#include "meta/EnergyWithCoin.h"

#include "meta/CoinController.h"
#include "meta/StoredValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"
#include "platform/store/SettingsStore.h"
#include "shell/Popup.h"

namespace cd {

void EnergyWithCoin::describe(ClassBuilder<EnergyWithCoin>& c)
{
    c.field("Store", &EnergyWithCoin::Store)
        .field("NotEnoughEnergy", &EnergyWithCoin::NotEnoughEnergy)
        .field("NotEnoughCoins", &EnergyWithCoin::NotEnoughCoins)
        .operation("GiveThreeEnergy", &EnergyWithCoin::GiveThreeEnergy);
}

void EnergyWithCoin::start()
{
    energyPool = bindComponentByName<EnergyPool>(*this, "LifeSystem-Classic");
    coinController = bindComponentByName<CoinController>(*this, "GameManager");
    popup = bindComponentByName<Popup>(*this, "GameManager");
}

void EnergyWithCoin::GiveThreeEnergy(int amount)
{
    const int coins = storedCoins(world());
    world().log().info(std::to_string(coins));
    // A balance equal to the price is enough: with 30 coins and a price of 30 the sale goes
    // through and 0 is stored.
    if (coins < amount) {
        if (popup) popup->OpenPopup(NotEnoughCoins.get());
        return;
    }
    // Tested before the coins are written, so a missing pool costs the player nothing.
    if (!energyPool) return;
    energyPool->give(3);
    world().store().write("Coins", coins - amount);
    // Comes after the write, because the display reads the balance back from the store.
    if (coinController) coinController->UpdateCoinText();
    if (NotEnoughEnergy) NotEnoughEnergy->setActive(false);
}

} // namespace cd
