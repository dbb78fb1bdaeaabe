#pragma once

namespace cd {

class Animator;
class SoundManager;

// The one scene change of the menus and the level-completed screen: at the press the
// transition animator gets the trigger "ChangeScene" and the click "Button" plays; the
// target scene loads sceneTransitionSeconds later (a timed routine of the controller).
inline constexpr float sceneTransitionSeconds = 0.4f;
inline constexpr const char* changeSceneTrigger = "ChangeScene";
inline constexpr const char* buttonSound = "Button";

// The press side; either may be missing (a configuration error logged at start).
void cueSceneTransition(Animator* anim, SoundManager* soundManager);

} // namespace cd
