#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class GameManager;

// The pause screen: stops the game clock while its panel shows, and always leaves the
// level with the clock running again.
class PauseGame : public Component {
public:
    Ref<GameObject> PauseUI;
    Ref<GameManager> gameManager;

    void Pause();
    void Unpause();
    void ReturnToMainMenu();
    void RestartGame();

    static void describe(ClassBuilder<PauseGame>& c);

private:
    void showPanel(bool shown);
};

} // namespace cd
