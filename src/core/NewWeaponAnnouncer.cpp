/*
 * Decides at start, from one stored flag, whether the announcement stays and holds the level or
 * removes itself.
 */
#include "core/NewWeaponAnnouncer.h"

#include "core/GameManager.h"
#include "platform/engine/SceneLookup.h"
#include "platform/store/SettingsStore.h"

namespace cd {

void NewWeaponAnnouncer::describe(ClassBuilder<NewWeaponAnnouncer>& c)
{
    c.field("PlayerPrefString", &NewWeaponAnnouncer::PlayerPrefString).field("gameManager", &NewWeaponAnnouncer::gameManager);
}

void NewWeaponAnnouncer::start()
{
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    SettingsStore& store = world().store();
    if (store.read(PlayerPrefString) == 1) {
        // Returning here keeps a repeat visit from setting the hold.
        world().destroy(gameObject());
        return;
    }
    // Marked as shown at once, whether or not the player reads it.
    store.write(PlayerPrefString, 1);
    // This class does not release the hold; GameManager::StartGame() is one place that does.
    if (gameManager) gameManager->gameOnHold = true;
}

} // namespace cd
