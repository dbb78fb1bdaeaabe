/*
 * Runs once at start and does nothing further if no SoundManager is found; otherwise the theme is
 * stopped and its flag cleared before the level music begins.
 */
#include "audio/InGameMusicController.h"

#include "audio/SoundManager.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void InGameMusicController::describe(ClassBuilder<InGameMusicController>& c)
{
    c.field("soundManager", &InGameMusicController::soundManager);
}

void InGameMusicController::start()
{
    soundManager = bindComponentByName<SoundManager>(*this, "SoundManager");
    if (!soundManager) return;
    soundManager->StopSound("MainTheme");
    soundManager->menuMusicPlaying = false;
    soundManager->PlaySound("InGameMusic");
}

} // namespace cd
