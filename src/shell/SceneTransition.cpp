/*
 * Gives the feedback for a scene change at the press; waiting and loading are left to the caller.
 */
#include "shell/SceneTransition.h"

#include "audio/SoundManager.h"
#include "platform/anim/Animator.h"

namespace cd {

void cueSceneTransition(Animator* anim, SoundManager* soundManager)
{
    if (anim) anim->setTrigger(changeSceneTrigger);
    if (soundManager) soundManager->PlaySound(buttonSound);
}

} // namespace cd
