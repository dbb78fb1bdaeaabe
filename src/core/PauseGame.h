#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class GameManager;

// The pause screen: stops the game clock while its panel shows, and always leaves the
// level with the clock running again. A player who leaves the game (another app, the
// window's focus) while the level is in play comes back to it paused.
class PauseGame : public Component {
public:
    Ref<GameObject> PauseUI;
    Ref<GameManager> gameManager;

    void Pause();
    void Unpause();
    void ReturnToMainMenu();
    void RestartGame();

    static void describe(ClassBuilder<PauseGame>& c);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void showPanel(bool shown);
    void pauseIfInPlay();

    int focusListener_ = 0;
};

} // namespace cd
