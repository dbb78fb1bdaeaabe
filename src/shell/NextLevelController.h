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

// The level-completed screen's navigation: the next level for one unit of energy, or
// the chapter overview, each through the scene-change transition.
class NextLevelController : public Component {
public:
    Ref<EnergyPool> energyPool;     // on "LifeSystem-Classic", looked up at start
    Ref<Animator> anim;
    Ref<SoundManager> soundManager; // on "SoundManager", looked up at start
    Ref<GameObject> notEnoughEnergy;
    bool butonPressed = false;      // a scene change has started from this screen

    // With no energy, or once a scene change has started, shows notEnoughEnergy and
    // pays nothing; otherwise pays one unit and loads the level after this one.
    void NextLevel();
    // Loads the chapter overview after the transition, unless a scene change has
    // started already.
    void ChapterScreen();

    static void describe(ClassBuilder<NextLevelController>& c);

protected:
    void start() override;

private:
    Routine WaitBeforeChangeScene(std::string name, float time);
    bool hasEnergy() const;
};

} // namespace cd
