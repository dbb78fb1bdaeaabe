/*
 * Pauses by setting the world's time scale to 0 along with showing the panel, and sets it back to
 * 1 on each way out.
 */
#include "core/PauseGame.h"

#include "core/GameManager.h"
#include "platform/engine/SceneLookup.h"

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
    // Pause() left the scale at 0, so it is restored before the scene change.
    world().time().setTimeScale(1.0f);
    world().loadScene("MainMenu");
}

void PauseGame::RestartGame()
{
    world().time().setTimeScale(1.0f);
    // This class does not look the manager up itself, so the scene must fill the field; otherwise
    // the restart is only reported as unset.
    if (gameManager)
        gameManager->RestartLevel();
    else
        reportUnsetField(*this, "gameManager");
}

} // namespace cd
