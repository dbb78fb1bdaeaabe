#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class Animator;
class EnergyPool;
class SoundManager;

// Menu-side navigation: scene changes through the transition, level starts that pay one
// unit of energy, and the menu theme on arrival in "MainMenu".
class MenuController : public Component {
public:
    Ref<Animator> anim;
    Ref<SoundManager> soundManager; // on "SoundManager", looked up at start
    Ref<EnergyPool> energyPool;     // on "LifeSystem-Classic", looked up at start
    Ref<GameObject> NotEnoughEnergy;

    // Transition, then loads `name`. Each press starts its own transition.
    void ChangeScene(std::string name);
    // Level `name` (its number): ignored while locked; with no energy shows
    // NotEnoughEnergy; otherwise pays one unit and loads the level after the transition.
    void StartLevel(int name);

    static void describe(ClassBuilder<MenuController>& c);

protected:
    void start() override;

private:
    Routine WaitBeforeChangeScene(std::string name, float time);
    void startMenuTheme();
    bool hasEnergy() const;

    // A level start was paid for: no other press may repeat or replace it.
    bool levelStartPending_ = false;
};

} // namespace cd
