/*
 * Moves on from a finished level, either to the next one for energy or to the chapter overview for
 * free. Both paths cue the transition, set the shared pressed flag and leave the load to a delayed
 * routine. The next-level path falls through to the overview when no further level scene exists.
 */
#include "shell/NextLevelController.h"

#include "audio/SoundManager.h"
#include "core/LevelName.h"
#include "platform/engine/SceneLookup.h"
#include "platform/anim/Animator.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"
#include "shell/SceneNames.h"
#include "shell/SceneTransition.h"

namespace cd {

void NextLevelController::describe(ClassBuilder<NextLevelController>& c)
{
    c.field("energyPool", &NextLevelController::energyPool)
        .field("anim", &NextLevelController::anim)
        .field("soundManager", &NextLevelController::soundManager)
        .field("notEnoughEnergy", &NextLevelController::notEnoughEnergy)
        .field("butonPressed", &NextLevelController::butonPressed)
        .operation("NextLevel", &NextLevelController::NextLevel)
        .operation("ChapterScreen", &NextLevelController::ChapterScreen);
}

void NextLevelController::start()
{
    energyPool = bindComponentByName<EnergyPool>(*this, energyPoolObject);
    soundManager = bindComponentByName<SoundManager>(*this, soundManagerObject);
    requireField(*this, anim, "anim");
    requireField(*this, notEnoughEnergy, "notEnoughEnergy");
}

void NextLevelController::NextLevel()
{
    // Empty when the active scene is not a level; in level 7, next becomes the scene name for
    // level 8.
    const std::optional<int> current = levelNumberOfScene(world().activeSceneName());
    const std::string next = current ? levelSceneName(*current + 1) : std::string();
    // After the last level there is nothing to pay for: the chapter overview it is.
    if (current && !world().hasScene(next)) return ChapterScreen();
    // Comes after the last-level check, so finishing the last level opens the overview even with
    // zero energy.
    if (!hasEnergy() || butonPressed) {
        if (notEnoughEnergy) notEnoughEnergy->setActive(true);
        return;
    }
    // Checked before payment, so a scene without a level number costs no energy.
    if (!current) {
        world().log().error("NextLevelController: scene \"" + world().activeSceneName() +
                            "\" is not a level scene; there is no next level to start");
        return;
    }
    cueSceneTransition(anim.get(), soundManager.get());
    energyPool->consumeOne();
    // Blocks both a second payment and a switch to the overview during the wait.
    butonPressed = true;
    startRoutine(WaitBeforeChangeScene(next, sceneTransitionSeconds));
}

void NextLevelController::ChapterScreen()
{
    // A next level already paid for must not be traded for the overview.
    if (butonPressed) return;
    cueSceneTransition(anim.get(), soundManager.get());
    // From here NextLevel() cannot charge for a level while the overview is on its way.
    butonPressed = true;
    startRoutine(WaitBeforeChangeScene(std::string(chapterOverviewScene), sceneTransitionSeconds));
}

bool NextLevelController::hasEnergy() const { return energyPool && energyPool->currentEnergy() > 0; }

// The name is a by-value copy, kept in the routine until the load.
Routine NextLevelController::WaitBeforeChangeScene(std::string name, float time)
{
    co_await WaitSeconds{time};
    world().loadScene(std::move(name));
}

} // namespace cd
