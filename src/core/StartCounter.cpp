/*
 * Fires the "GameStarting" animation trigger when StartGameCounter is called, and binds the level
 * manager at start.
 */
#include "core/StartCounter.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void StartCounter::describe(ClassBuilder<StartCounter>& c)
{
    c.field("gameManager", &StartCounter::gameManager)
        .field("Counter", &StartCounter::Counter)
        .field("anim", &StartCounter::anim)
        .operation("StartGameCounter", &StartCounter::StartGameCounter);
}

void StartCounter::start() { gameManager = bindComponentByName<GameManager>(*this, "GameManager"); }

void StartCounter::StartGameCounter()
{
    // start() does not bind anim, so it must be set from elsewhere; while it is empty, each call
    // logs the error and triggers nothing.
    if (!anim) {
        reportUnsetField(*this, "anim");
        return;
    }
    anim->setTrigger("GameStarting");
}

} // namespace cd
