#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/Template.h"

namespace cd {

class GameManager;

// An enemy's coins: 3 up to howManyCoins - 1 of them, drawn at start. When the enemy
// dies they are booked into the level's coin total at once, then shown as coin objects
// jumping out, one per frame.
class CoinDrop : public Component {
public:
    int howManyCoins = 0;
    Ref<GameObject> pos;
    TemplateRef coin;
    Ref<GameManager> gameManager;
    bool dropStarted = false;
    int coinAmount = 0;
    int dropRandomizer = 0; // a scene value nothing reads

    static constexpr int fewestCoins = 3;

    void DropCoins();

    static void describe(ClassBuilder<CoinDrop>& c);

protected:
    void start() override;
    void update() override;
};

} // namespace cd
