/*
 * Registers the canvas with the world's UiSystem while enabled; without that service, both hooks
 * do nothing.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

namespace cd {

void Canvas::onEnable()
{
    if (UiSystem* ui = world().service<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable()
{
    if (UiSystem* ui = world().service<UiSystem>()) ui->removeCanvas(*this);
}

} // namespace cd
