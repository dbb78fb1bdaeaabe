/*
 * Turns menu presses into delayed scene loads. Both kinds of press cue the transition and start
 * the same timed routine; a level start first has to pass the lock, scene and energy checks. Once
 * a level start is paid for, levelStartPending_ turns away further presses on this controller.
 */
#include "shell/MenuController.h"

#include "audio/SoundManager.h"
#include "meta/StoredValues.h"
#include "platform/engine/SceneLookup.h"
#include "platform/anim/Animator.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"
#include "platform/store/SettingsStore.h"
#include "shell/SceneNames.h"
#include "shell/SceneTransition.h"

namespace cd {

void MenuController::describe(ClassBuilder<MenuController>& c)
{
    c.field("anim", &MenuController::anim)
        .field("soundManager", &MenuController::soundManager)
        .field("energyPool", &MenuController::energyPool)
        .field("NotEnoughEnergy", &MenuController::NotEnoughEnergy)
        .operation("ChangeScene", &MenuController::ChangeScene)
        .operation("StartLevel", &MenuController::StartLevel);
}

void MenuController::start()
{
    soundManager = bindComponentByName<SoundManager>(*this, soundManagerObject);
    energyPool = bindComponentByName<EnergyPool>(*this, energyPoolObject);
    requireField(*this, anim, "anim");
    requireField(*this, NotEnoughEnergy, "NotEnoughEnergy");
    // Comes after the bindings because startMenuTheme() needs soundManager.
    if (world().activeSceneName() == mainMenuScene) startMenuTheme();
}

void MenuController::startMenuTheme()
{
    // Back in the menu while the theme plays (it survives scene changes): leave it be.
    if (!soundManager || soundManager->menuMusicPlaying) return;
    soundManager->StopSound("InGameMusic");
    soundManager->PlaySound("MainTheme");
    // The flag lives on the sound manager, so a later menu's controller can see that the theme is
    // already running.
    soundManager->menuMusicPlaying = true;
}

void MenuController::ChangeScene(std::string name)
{
    if (levelStartPending_) return;
    cueSceneTransition(anim.get(), soundManager.get());
    startRoutine(WaitBeforeChangeScene(std::move(name), sceneTransitionSeconds));
}

void MenuController::StartLevel(int name)
{
    if (levelStartPending_) return;
    const long long completed = storedCompletedLevels(world());
    // One level past the completed count is open: with 4 completed, level 5 starts and level 6 is
    // ignored.
    if (name > completed + 1) return; // locked: no feedback
    const std::string scene = levelSceneName(name);
    // Checked before paying: a start that cannot load must cost nothing and block nothing.
    if (!world().hasScene(scene)) {
        world().log().error("MenuController: level " + std::to_string(name) + " has no scene \"" + scene + "\"");
        return;
    }
    // Past this check energyPool is known to be bound, because hasEnergy() is false without one;
    // consumeOne() below relies on that.
    if (!hasEnergy()) {
        if (NotEnoughEnergy) NotEnoughEnergy->setActive(true);
        return;
    }
    cueSceneTransition(anim.get(), soundManager.get());
    startRoutine(WaitBeforeChangeScene(scene, sceneTransitionSeconds));
    energyPool->consumeOne();
    // Set only after every check has passed, so a refused press leaves the buttons usable.
    levelStartPending_ = true;
}

bool MenuController::hasEnergy() const { return energyPool && energyPool->currentEnergy() > 0; }

// `name` is taken by value so that the coroutine keeps its own copy across the wait, after the
// caller's string is gone.
Routine MenuController::WaitBeforeChangeScene(std::string name, float time)
{
    co_await WaitSeconds{time};
    world().loadScene(std::move(name));
}

} // namespace cd
