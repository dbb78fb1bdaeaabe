/*
 * Stops and restarts the game clock together with the pause panel, either from the scene's
 * operations or when the input system reports lost focus. The focus path first checks that the
 * level is in play; a direct call to Pause does not.
 */
#include "core/PauseGame.h"

#include "core/GameManager.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"

namespace cd {

void PauseGame::describe(ClassBuilder<PauseGame>& c)
{
    c.field("PauseUI", &PauseGame::PauseUI)
        .field("gameManager", &PauseGame::gameManager)
        .operation("Pause", &PauseGame::Pause)
        .operation("Unpause", &PauseGame::Unpause)
        .operation("ReturnToMainMenu", &PauseGame::ReturnToMainMenu)
        .operation("RestartGame", &PauseGame::RestartGame);
}

void PauseGame::onEnable()
{
    // The callback captures this component, so onDisable has to remove it before the component can
    // go away.
    if (InputSystem* input = world().service<InputSystem>()) focusListener_ = input->addFocusLostListener([this] { pauseIfInPlay(); });
}

void PauseGame::onDisable()
{
    if (InputSystem* input = world().service<InputSystem>()) input->removeFocusLostListener(focusListener_);
    focusListener_ = 0;
}

// Not over the intro dialog or a panel that holds the game, nor once the level is decided:
// nothing there goes on without the player.
void PauseGame::pauseIfInPlay()
{
    // The exact comparison works because Pause sets the scale to exactly 0. An already paused game
    // is left as it is.
    if (world().time().timeScale() == 0.0f || !gameManager) return;
    if (gameManager->gameOnHold || gameManager->levelFailed || gameManager->isEndingUIShowed) return;
    Pause();
}

void PauseGame::showPanel(bool shown)
{
    if (PauseUI)
        PauseUI->setActive(shown);
    else
        reportUnsetField(*this, "PauseUI");
}

void PauseGame::Pause()
{
    showPanel(true);
    world().time().setTimeScale(0.0f);
}

void PauseGame::Unpause()
{
    showPanel(false);
    world().time().setTimeScale(1.0f);
}

void PauseGame::ReturnToMainMenu()
{
    world().time().setTimeScale(1.0f);
    world().loadScene("MainMenu");
}

void PauseGame::RestartGame()
{
    // RestartLevel may show NotEnoughEnergy instead of reloading, and the clock runs again in
    // either case.
    world().time().setTimeScale(1.0f);
    if (gameManager)
        gameManager->RestartLevel();
    else
        reportUnsetField(*this, "gameManager");
}

} // namespace cd
