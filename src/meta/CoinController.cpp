/*
 * Puts the stored coin balance on a text label, at start and on each UpdateCoinText call.
 */
#include "meta/CoinController.h"

#include "meta/StoredValues.h"
#include "platform/engine/SceneLookup.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace cd {

void CoinController::describe(ClassBuilder<CoinController>& c)
{
    c.field("coinText", &CoinController::coinText).operation("UpdateCoinText", &CoinController::UpdateCoinText);
}

void CoinController::start() { UpdateCoinText(); }

void CoinController::UpdateCoinText()
{
    // The balance is read from the store on each call, so a caller must write "Coins" before
    // asking for a refresh.
    if (!coinText) {
        reportUnsetField(*this, "coinText");
        return;
    }
    coinText->setText(std::to_string(storedCoins(world())));
}

} // namespace cd
