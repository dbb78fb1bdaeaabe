#include "meta/CoinCalculator.h"

#include "core/GameManager.h"
#include "meta/CoinController.h"
#include "meta/StoredValues.h"
#include "platform/engine/SceneLookup.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace cd {

void CoinCalculator::describe(ClassBuilder<CoinCalculator>& c)
{
    c.field("gameManager", &CoinCalculator::gameManager)
        .field("coinAnimationOnEndingScreen", &CoinCalculator::coinAnimationOnEndingScreen)
        .field("animationSpeed", &CoinCalculator::animationSpeed)
        .field("timer", &CoinCalculator::timer)
        .field("coins", &CoinCalculator::coins);
}

void CoinCalculator::start()
{
    // An unset label is only reported; the coins are banked all the same.
    if (!coins) reportUnsetField(*this, "coins");
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    if (gameManager) bankLevelCoins();
}

void CoinCalculator::bankLevelCoins()
{
    SettingsStore& store = world().store();
    // Summed wide and capped, so a huge balance cannot wrap to a negative one.
    const std::int64_t sum = std::int64_t(storedCoins(world())) + gameManager->coinCollectedOnThisLevel;
    store.write("Coins", std::int32_t(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
    // The top bar shows the balance with this level's coins from now on.
    if (CoinController* display = findComponentOn<CoinController>(world(), "GameManager")) display->UpdateCoinText();
}

void CoinCalculator::update()
{
    if (!gameManager) return;
    // With a fixed step of 0.02 and animationSpeed 0.05, three updates bring the timer to 0.06 and
    // the fourth shows the next number. An animationSpeed of 0 counts one coin per update.
    if (timer < animationSpeed) {
        // The count runs on the fixed step length, whatever the frame took.
        timer += world().time().fixedDeltaTime();
        return;
    }
    const int collected = gameManager->coinCollectedOnThisLevel;
    // Once the count equals a positive total, neither branch runs and the label keeps its last
    // number.
    if (coinAnimationOnEndingScreen < collected) {
        ++coinAnimationOnEndingScreen;
        showCount("+" + std::to_string(coinAnimationOnEndingScreen));
        timer = 0.0f;
    } else if (collected == 0) {
        showCount("0");
        timer = 0.0f;
    }
}

void CoinCalculator::showCount(const std::string& text)
{
    if (coins) coins->setText(text);
}

} // namespace cd
