/*
 * Initializes advertising if the world has it, reports it missing otherwise, and in both cases
 * starts the timed routine that loads the main menu.
 */
#include "shell/LaunchController.h"

#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/packages/Advertising.h"
#include "shell/SceneNames.h"

namespace cd {

void LaunchController::describe(ClassBuilder<LaunchController>& c)
{
    c.field("gameId", &LaunchController::gameId).field("LoadTimer", &LaunchController::LoadTimer);
}

void LaunchController::start()
{
    if (Advertising* ads = Advertising::of(world()))
        ads->initialize(gameId, false);
    else
        reportMissingPackage(*this, "Advertising");
    startRoutine(LoadGame());
}

Routine LaunchController::LoadGame()
{
    // The wait counts from start() and does not depend on advertising having finished
    // initializing.
    co_await WaitSeconds{LoadTimer};
    world().loadScene(std::string(mainMenuScene));
}

} // namespace cd
