/*
 * Registers nine shield skin references with the class builder and adds no behaviour of its own.
 */
#include "core/PlayerSkinController.h"

#include "platform/engine/GameObject.h"

namespace cd {

void PlayerSkinController::describe(ClassBuilder<PlayerSkinController>& c)
{
    // Each name is a string apart from its member, so renaming a member leaves the registered name
    // as it was.
    c.field("ShieldSkin01", &PlayerSkinController::ShieldSkin01)
        .field("ShieldSkin02", &PlayerSkinController::ShieldSkin02)
        .field("ShieldSkin03", &PlayerSkinController::ShieldSkin03)
        .field("ShieldSkin04", &PlayerSkinController::ShieldSkin04)
        .field("ShieldSkin05", &PlayerSkinController::ShieldSkin05)
        .field("ShieldSkin06", &PlayerSkinController::ShieldSkin06)
        .field("ShieldSkin07", &PlayerSkinController::ShieldSkin07)
        .field("ShieldSkin08", &PlayerSkinController::ShieldSkin08)
        .field("ShieldSkin09", &PlayerSkinController::ShieldSkin09);
}

} // namespace cd
