/*
 * Draws a chest's coin count, books it and shows the coins. start() fixes coinAmount, DropCoins()
 * adds it to the level's total and sets dropStarted, and fixedUpdate() then uses coinAmount as a
 * countdown of coins still to show. start() has to run before DropCoins(), or there is no drawn
 * amount to book.
 */
#include "world/CoinDropFromChest.h"

#include "core/GameManager.h"
#include "platform/engine/World.h"
#include "platform/engine/SceneLookup.h"

#include <algorithm>
#include <string>

namespace cd {

void CoinDropFromChest::describe(ClassBuilder<CoinDropFromChest>& c)
{
    c.field("minimumCoins", &CoinDropFromChest::minimumCoins)
        .field("maximumCoins", &CoinDropFromChest::maximumCoins)
        .field("pos", &CoinDropFromChest::pos)
        .field("coin", &CoinDropFromChest::coin)
        .field("gameManager", &CoinDropFromChest::gameManager)
        .field("dropStarted", &CoinDropFromChest::dropStarted)
        .field("coinAmount", &CoinDropFromChest::coinAmount)
        .field("dropRandomizer", &CoinDropFromChest::dropRandomizer)
        .operation("DropCoins", &CoinDropFromChest::DropCoins);
}

void CoinDropFromChest::start()
{
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    // This only reports; the std::max below does the limiting. With a range of -2 to 3 the draw
    // gives -2 to 2, and both negative results become 0.
    if (minimumCoins < 0) {
        // A chest never takes coins away.
        reportSceneFault(*this, "minimumCoins is " + std::to_string(minimumCoins) + "; a chest holds no fewer than 0 coins");
    }
    // An empty range (maximumCoins not above minimumCoins) holds minimumCoins.
    coinAmount = std::max(0, world().random().range(minimumCoins, maximumCoins));
    if (!pos) reportSceneFault(*this, "\"pos\" is not set; the coins appear at the chest itself");
}

// The coins count at once; the coin objects that follow are only a show.
void CoinDropFromChest::DropCoins()
{
    dropStarted = true;
    // Books whatever coinAmount holds at this moment, so a second call would count coins not yet
    // shown twice. ChestController calls it once, guarded by chestOpened.
    if (gameManager) gameManager->coinCollectedOnThisLevel += coinAmount;
    if (!coin) reportSceneFault(*this, "\"coin\" is not set; the coins are booked but not shown");
}

void CoinDropFromChest::fixedUpdate()
{
    if (!dropStarted || coinAmount <= 0) return;
    // Read anew for each coin, so the coins follow pos if it moves.
    const Vec3 at = pos ? pos->transform().position() : transform().position();
    if (coin) world().instantiate(coin.original(), at, identityRotation);
    // Counts down even when there is no coin template, so the drop still comes to an end. A draw
    // of 4 adds 4 to the total at once and takes four physics steps to show.
    coinAmount -= 1;
}

} // namespace cd
