#include "world/CoinDrop.h"

#include "core/GameManager.h"
#include "platform/engine/World.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void CoinDrop::describe(ClassBuilder<CoinDrop>& c)
{
    c.field("howManyCoins", &CoinDrop::howManyCoins)
        .field("pos", &CoinDrop::pos)
        .field("coin", &CoinDrop::coin)
        .field("gameManager", &CoinDrop::gameManager)
        .field("dropStarted", &CoinDrop::dropStarted)
        .field("coinAmount", &CoinDrop::coinAmount)
        .field("dropRandomizer", &CoinDrop::dropRandomizer)
        .operation("DropCoins", &CoinDrop::DropCoins);
}

void CoinDrop::start()
{
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    // An empty range (howManyCoins of 3 or less) holds the fewest.
    coinAmount = world().random().range(fewestCoins, howManyCoins);
    pos = &gameObject();
}

// The coins count at once; the coin objects that follow are only a show.
void CoinDrop::DropCoins()
{
    dropStarted = true;
    if (gameManager) gameManager->coinCollectedOnThisLevel += coinAmount;
    if (!coin) reportSceneFault(*this, "\"coin\" is not set; the coins are booked but not shown");
}

void CoinDrop::update()
{
    if (!dropStarted || coinAmount <= 0) return;
    if (coin && pos) world().instantiate(coin.original(), pos->transform().position(), identityRotation);
    coinAmount -= 1;
}

} // namespace cd
