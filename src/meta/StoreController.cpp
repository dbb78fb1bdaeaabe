/*
 * Trades coins for energy and credits coins and energy from other sources. start() binds the pool
 * and the coin controller and routes purchase grants into AddCoins; the operations then work on
 * the pool and the stored "Coins" value. The balance is not cached here, so a coin change is
 * written to the store first and the coin text is refreshed after it.
 */
#include "meta/StoreController.h"

#include "meta/CoinController.h"
#include "meta/StoredValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"
#include "platform/packages/Purchases.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace cd {

void StoreController::describe(ClassBuilder<StoreController>& c)
{
    c.field("EnergyFullErrorPopup", &StoreController::EnergyFullErrorPopup)
        .field("NotEnoughCoinsErrorPopup", &StoreController::NotEnoughCoinsErrorPopup)
        .operation("AddThreeEnergyWithCoins", &StoreController::AddThreeEnergyWithCoins)
        .operation("AddCoins", &StoreController::AddCoins)
        .operation("AddEnergy", &StoreController::AddEnergy)
        .operation("RefillEnergy", &StoreController::RefillEnergy);
}

void StoreController::start()
{
    energyPool = bindComponentByName<EnergyPool>(*this, "LifeSystem-Classic");
    // Bound before the grant listener is set, so a grant that arrives from then on can refresh the
    // coin text.
    coinContoller = bindComponentByName<CoinController>(*this, "GameManager");
    // Coin packs bought in the store (or left ungranted by a kill) arrive as coins.
    if (Purchases* purchases = Purchases::of(world())) purchases->setGrantListener([this](int coins) { AddCoins(coins); });
}

void StoreController::refreshCoins()
{
    if (coinContoller) coinContoller->UpdateCoinText();
}

void StoreController::AddThreeEnergyWithCoins(int amount)
{
    if (!energyPool) return;
    // With a maximum of 5, energy 2 passes (2 > 2 is false) and ends at 5, while 3 is refused.
    if (energyPool->currentEnergy() > energyPool->maximum() - 3) {
        if (EnergyFullErrorPopup) EnergyFullErrorPopup->setActive(true);
        return;
    }
    const int coins = storedCoins(world());
    if (coins < amount) {
        if (NotEnoughCoinsErrorPopup) NotEnoughCoinsErrorPopup->setActive(true);
        return;
    }
    // Both refusals have returned by now, so a refused purchase leaves energy and coins untouched.
    energyPool->give(3);
    world().store().write("Coins", coins - amount);
    refreshCoins();
}

void StoreController::AddCoins(int coins)
{
    // Summed wide and capped, so a large pack on a large balance cannot wrap.
    const std::int64_t sum = std::int64_t(storedCoins(world())) + std::max(coins, 0);
    // A balance of 2147483000 plus 1000 coins stops at 2147483647; a negative count adds nothing.
    const int balance = int(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    world().store().write("Coins", balance);
    world().log().info("You received " + std::to_string(coins) + " coiins. Your total coins: " + std::to_string(balance));
    refreshCoins();
}

void StoreController::AddEnergy(int energy)
{
    if (energyPool) energyPool->give(energy);
    refreshCoins();
    world().log().info("Add Energy Here!");
}

void StoreController::RefillEnergy()
{
    if (energyPool) energyPool->fill();
}

} // namespace cd
