#include "meta/CoinController.h"

#include "platform/ui/Text.h"

namespace cd {

void CoinController::describe(ClassBuilder<CoinController>& c)
{
    c.field("coinText", &CoinController::coinText).operation("UpdateCoinText", &CoinController::UpdateCoinText);
}

void CoinController::start() {}
void CoinController::UpdateCoinText() {}

} // namespace cd
