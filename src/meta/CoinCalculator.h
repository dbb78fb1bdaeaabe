#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class GameManager;
class Text;

// The level-end tally on an ending panel: banks the level's coins into "Coins" the
// moment the panel first shows, then counts them up on `coins` as "+1", "+2", ...,
// one step per `animationSpeed` seconds of fixed steps.
class CoinCalculator : public Component {
public:
    Ref<GameManager> gameManager;
    int coinAnimationOnEndingScreen = 0;
    float animationSpeed = 0.0f;
    float timer = 0.0f;
    Ref<Text> coins;

    static void describe(ClassBuilder<CoinCalculator>& c);

protected:
    void start() override;
    void update() override;

private:
    void bankLevelCoins();
    void showCount(const std::string& text);
};

} // namespace cd
