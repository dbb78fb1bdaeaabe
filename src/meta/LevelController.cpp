/*
 * Polls the tap pick each frame and, when a tap is pending, spends one energy and loads the scene
 * named by the tapped marker.
 */
#include "meta/LevelController.h"

#include "platform/engine/SceneLookup.h"
#include "meta/TapPick.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"

namespace cd {

void LevelController::describe(ClassBuilder<LevelController>& c)
{
    c.field("tapPick", &LevelController::tapPick)
        .field("energyPool", &LevelController::energyPool)
        .field("NotEnoughEnergy", &LevelController::NotEnoughEnergy);
}

void LevelController::start()
{
    tapPick = bindComponentByName<TapPick>(*this, tapGestureObject);
    requireField(*this, energyPool, "energyPool");
    requireField(*this, NotEnoughEnergy, "NotEnoughEnergy");
}

void LevelController::update()
{
    if (!tapPick || !tapPick->useEnergy) return;
    playTappedLevel();
    // Cleared whatever the outcome, so one tap is handled once; a refused tap is dropped and not
    // retried on the next frame.
    tapPick->useEnergy = false;
}

void LevelController::playTappedLevel()
{
    // The energy test comes first: with an empty pool any tap opens the panel.
    if (!energyPool || energyPool->currentEnergy() <= 0) {
        if (NotEnoughEnergy) NotEnoughEnergy->setActive(true);
        return;
    }
    // The marker's name doubles as the scene name; a tapped object without "Level" in its name is
    // ignored at no cost.
    if (tapPick->levelName.find("Level") == std::string::npos) return;
    // Checked before consumeOne, so a marker with no matching scene logs an error and costs no
    // energy.
    if (!world().hasScene(tapPick->levelName)) {
        world().log().error("LevelController: the marker \"" + tapPick->levelName + "\" names no scene");
        return;
    }
    energyPool->consumeOne();
    world().loadScene(tapPick->levelName);
}

} // namespace cd
