#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class EnergyPool;
class Image;
class PlayerController;
class PlayerWeapons;
class Text;

// The level manager on "GameManager": identifies the level from the scene name, counts
// enemies and weapons, shows the chest by chance, and every frame decides whether the
// level is won, lost or offers its one second chance. Other components read and write
// the public fields below directly (the hold flag, the counts, the throw hold-off).
class GameManager : public Component {
public:
    std::string nameOfLevel;
    int numberOfLevel = 0;
    int numberOfEnemies = 0;
    Ref<Text> enemyCounter;
    int oneStars = 0;
    int twoStars = 0;
    int threeStars = 0;
    Ref<GameObject> thirdStarIcon;
    Ref<GameObject> thirdStarSplash;
    Ref<GameObject> secondStarIcon;
    Ref<GameObject> secondStarSplash;
    int levelCompletedWithXStars = 0;
    Ref<GameObject> chestObject;
    int spawnDecider = 0;
    int numberOfWeapons = 0;
    Ref<GameObject> axeFrost, hammer, shield, sword, meleeWeapon, axeFire;
    Ref<PlayerController> playerController;
    bool levelFailed = false;
    Ref<GameObject> levelCompletedUI;
    Ref<GameObject> secondChanceUI;
    Ref<GameObject> levelFailedUI;
    Ref<GameObject> playerDiedUI;
    int coinCollectedOnThisLevel = 0;
    bool gameOnHold = false;
    bool levelCompletedConfig = false;
    bool isEndingUIShowed = false;
    Ref<GameObject> NotEnoughEnergy;
    bool secondChanceIsActive = false;
    bool secondChanceUsed = false;
    bool secondChanceTimerStarted = false;
    Ref<Image> secondChanceIndicator;
    Ref<Text> cooldownText;
    float secondChanceTimer = 5.99f;
    bool weaponRecentlyUsed = false;
    float weaponRecentlyUsedTimer = 0.0f;
    Ref<EnergyPool> energyPool;
    Ref<PlayerWeapons> playerWeapons;

    // Total minus one after a throw or strike; refreshes the weapon bar.
    void WeaponCounter();
    // Accepts the second chance (after a rewarded weapon was granted).
    void UseSecondChance();
    // Reloads the level for one unit of energy, or shows NotEnoughEnergy.
    void RestartLevel();
    // Releases the hold and dismisses the intro dialog.
    void StartGame();
    void LevelController();
    void SecondChanceTimer();
    void CalculateWeaponNumber();
    void ChestSpawner();
    void CheckStars();
    void LevelCompleted();

    static void describe(ClassBuilder<GameManager>& c);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    bool playerIsDead() const;
    void lose();
    void showEndingPanel(const Ref<GameObject>& panel);
    Routine startCountDownLater();
    Routine hideDialogLater();
    void storeBestResult();

    Ref<GameObject> dialogBox;
};

} // namespace cd
