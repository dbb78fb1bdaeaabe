/*
 * Exposes a scene name and a press operation to scene data; pressing loads that scene in the
 * component's own world.
 */
#include "shell/GotoSceneButtonController.h"

#include "platform/engine/World.h"

namespace cd {

void GotoSceneButtonController::describe(ClassBuilder<GotoSceneButtonController>& c)
{
    c.field("GotoSceneName", &GotoSceneButtonController::GotoSceneName)
        .operation("OnButtonPressed", &GotoSceneButtonController::OnButtonPressed);
}

void GotoSceneButtonController::OnButtonPressed() { world().loadScene(GotoSceneName); }

} // namespace cd
