/*
 * Shows and hides panels, playing the button sound each time. The mainMenu flag decides what
 * start() binds and what the presses affect: the coin text in a menu, the game's hold flag in a
 * level.
 */
#include "shell/Popup.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "meta/CoinController.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void Popup::describe(ClassBuilder<Popup>& c)
{
    c.field("mainMenu", &Popup::mainMenu)
        .field("coinController", &Popup::coinController)
        .field("gameManager", &Popup::gameManager)
        .field("soundManager", &Popup::soundManager)
        .operation("OpenPopup", &Popup::OpenPopup)
        .operation("ClosePopup", &Popup::ClosePopup);
}

void Popup::start()
{
    if (mainMenu) {
        coinController = bindComponentByName<CoinController>(*this, "GameManager");
        // A menu has no level to hold.
        gameManager = findComponentOn<GameManager>(world(), "GameManager");
    } else {
        gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    }
    soundManager = bindComponentByName<SoundManager>(*this, "SoundManager");
}

// A null panel still clicks and, in a level, still sets the hold.
void Popup::OpenPopup(GameObject* panel)
{
    if (panel) panel->setActive(true);
    click();
    if (!mainMenu && gameManager) gameManager->gameOnHold = true;
}

void Popup::ClosePopup(GameObject* panel)
{
    if (mainMenu && coinController) coinController->UpdateCoinText();
    // The hold is a plain bool, not a count: open two panels, close one, and it is already false.
    if (panel) panel->setActive(false);
    // Whichever panel closes releases the hold, even with another still open.
    if (gameManager) gameManager->gameOnHold = false;
    click();
}

void Popup::click()
{
    // Without a sound manager, panels still open and close, silently.
    if (soundManager) soundManager->PlaySound("Button");
}

} // namespace cd
