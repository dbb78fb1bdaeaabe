#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class CoinController;
class GameManager;
class SoundManager;

// Opens and closes panels with a click. Inside a level an open panel holds the level
// (enemies and bombs wait); in a menu, closing one refreshes the coin display.
class Popup : public Component {
public:
    bool mainMenu = false;
    Ref<CoinController> coinController;
    Ref<GameManager> gameManager;
    Ref<SoundManager> soundManager;

    void OpenPopup(GameObject* panel);
    void ClosePopup(GameObject* panel);

    static void describe(ClassBuilder<Popup>& c);

protected:
    void start() override;

private:
    void click();
};

} // namespace cd
