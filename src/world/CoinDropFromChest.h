#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/Template.h"

namespace cd {

class GameManager;

// A chest's coins: minimumCoins up to maximumCoins - 1 of them, drawn at start. When the
// chest opens they are booked into the level's coin total at once, then shown as coin
// objects jumping out at pos, one per physics step.
class CoinDropFromChest : public Component {
public:
    int minimumCoins = 0;
    int maximumCoins = 0;
    Ref<GameObject> pos;
    TemplateRef coin;
    Ref<GameManager> gameManager;
    bool dropStarted = false;
    int coinAmount = 0;
    int dropRandomizer = 0; // a scene value nothing reads

    void DropCoins();

    static void describe(ClassBuilder<CoinDropFromChest>& c);

protected:
    void start() override;
    void fixedUpdate() override;
};

} // namespace cd
