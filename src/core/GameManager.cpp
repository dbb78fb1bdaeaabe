/*
 * Runs a level from setup to its result. awake() binds the collaborators, start() fills the
 * counts, and each update() first judges the level from those counts and then advances the
 * second-chance countdown. The two halves talk through flags: isEndingUIShowed suspends the
 * judging while a panel is up, and clearing it lets the next frame decide again, now with
 * secondChanceUsed set. A win leads through the star rating to the stored best result.
 */
#include "core/GameManager.h"

#include "core/CoreStartOrder.h"
#include "core/LevelName.h"
#include "core/PlayerController.h"
#include "core/PlayerWeapons.h"
#include "platform/engine/SceneLookup.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/EnergyPool.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cd {

namespace {

// Divisor of the countdown ring; it has to equal the starting value of secondChanceTimer, or the
// ring does not begin full.
constexpr float secondChanceSeconds = 5.99f;
constexpr float secondChanceCountInSeconds = 4.0f;
constexpr float dialogHideSeconds = 1.5f;

void setLabel(const Ref<Text>& label, std::string text)
{
    if (label) label->setText(std::move(text));
}

} // namespace

void GameManager::describe(ClassBuilder<GameManager>& c)
{
    c.field("nameOfLevel", &GameManager::nameOfLevel)
        .field("numberOfLevel", &GameManager::numberOfLevel)
        .field("numberOfEnemies", &GameManager::numberOfEnemies)
        .field("enemyCounter", &GameManager::enemyCounter)
        .field("oneStars", &GameManager::oneStars)
        .field("twoStars", &GameManager::twoStars)
        .field("threeStars", &GameManager::threeStars)
        .field("thirdStarIcon", &GameManager::thirdStarIcon)
        .field("thirdStarSplash", &GameManager::thirdStarSplash)
        .field("secondStarIcon", &GameManager::secondStarIcon)
        .field("secondStarSplash", &GameManager::secondStarSplash)
        .field("levelCompletedWithXStars", &GameManager::levelCompletedWithXStars)
        .field("chestObject", &GameManager::chestObject)
        .field("spawnDecider", &GameManager::spawnDecider)
        .field("numberOfWeapons", &GameManager::numberOfWeapons)
        .field("axeFrost", &GameManager::axeFrost)
        .field("hammer", &GameManager::hammer)
        .field("shield", &GameManager::shield)
        .field("sword", &GameManager::sword)
        .field("meleeWeapon", &GameManager::meleeWeapon)
        .field("axeFire", &GameManager::axeFire)
        .field("playerController", &GameManager::playerController)
        .field("levelFailed", &GameManager::levelFailed)
        .field("levelCompletedUI", &GameManager::levelCompletedUI)
        .field("secondChanceUI", &GameManager::secondChanceUI)
        .field("levelFailedUI", &GameManager::levelFailedUI)
        .field("playerDiedUI", &GameManager::playerDiedUI)
        .field("coinCollectedOnThisLevel", &GameManager::coinCollectedOnThisLevel)
        .field("gameOnHold", &GameManager::gameOnHold)
        .field("levelCompletedConfig", &GameManager::levelCompletedConfig)
        .field("isEndingUIShowed", &GameManager::isEndingUIShowed)
        .field("NotEnoughEnergy", &GameManager::NotEnoughEnergy)
        .field("secondChanceIsActive", &GameManager::secondChanceIsActive)
        .field("secondChanceUsed", &GameManager::secondChanceUsed)
        .field("secondChanceTimerStarted", &GameManager::secondChanceTimerStarted)
        .field("secondChanceIndicator", &GameManager::secondChanceIndicator)
        .field("cooldownText", &GameManager::cooldownText)
        .field("secondChanceTimer", &GameManager::secondChanceTimer)
        .field("weaponRecentlyUsed", &GameManager::weaponRecentlyUsed)
        .field("weaponRecentlyUsedTimer", &GameManager::weaponRecentlyUsedTimer)
        .field("energyPool", &GameManager::energyPool)
        .field("playerWeapons", &GameManager::playerWeapons)
        .operation("WeaponCounter", &GameManager::WeaponCounter)
        .operation("UseSecondChance", &GameManager::UseSecondChance)
        .operation("RestartLevel", &GameManager::RestartLevel)
        .operation("StartGame", &GameManager::StartGame)
        .operation("LevelController", &GameManager::LevelController)
        .operation("SecondChanceTimer", &GameManager::SecondChanceTimer)
        .operation("CalculateWeaponNumber", &GameManager::CalculateWeaponNumber)
        .operation("ChestSpawner", &GameManager::ChestSpawner)
        .operation("CheckStars", &GameManager::CheckStars)
        .operation("LevelCompleted", &GameManager::LevelCompleted)
        .startOrder(LevelManagerStartsSecond);
}

void GameManager::awake()
{
    // Bound here rather than in start(), which already calls into the player and the inventory.
    playerWeapons = findOwnComponent<PlayerWeapons>(*this);
    playerController = bindComponentByName<PlayerController>(*this, "Player");
    energyPool = bindComponentByName<EnergyPool>(*this, "LifeSystem-Classic");
    dialogBox = bindObjectByName(*this, "DialogBox");
}

void GameManager::start()
{
    nameOfLevel = world().activeSceneName();
    const std::optional<int> level = levelNumberOfScene(nameOfLevel);
    // 0 stands for an unrecognized scene name, and storeBestResult() refuses it.
    numberOfLevel = level.value_or(0);
    if (!level)
        world().log().error("GameManager: scene \"" + nameOfLevel +
                            "\" is not named \"Level\" and the level number; its results are not stored");
    // Counted once. This class does not lower the number afterwards, so whatever removes or adds
    // an enemy must update the field for the win check to work.
    numberOfEnemies = int(world().findAllWithTag("Enemy").size());
    // The total must be ready before the first update(), since a total of 0 with enemies left
    // would count as a loss or trigger the second chance.
    CalculateWeaponNumber();
    ChestSpawner();
    if (playerController) playerController->ConfigureWeaponsOnHand();
    if (playerWeapons) playerWeapons->UpdateWeaponTexts();
}

void GameManager::update()
{
    LevelController();
    SecondChanceTimer();
}

void GameManager::CalculateWeaponNumber()
{
    // Starts from the extra axes because the inventory adds them to its own counts only when it
    // starts, after this manager. With rank 2 and 5 weapons in the inventory the total is 7; a
    // call made after the inventory has started would count the extra axes twice.
    numberOfWeapons = world().store().read("ExtraAxesRank");
    if (!playerWeapons) return;
    for (WeaponKind kind : allWeaponKinds) numberOfWeapons += playerWeapons->count(kind);
}

void GameManager::ChestSpawner()
{
    // The draw below can only switch the chest on, so one left active in the scene has to be
    // hidden first.
    setShown(chestObject, false);
    // One run in (spawnDecider - 1); 2 or less shows it every time.
    if (world().random().range(1, spawnDecider) == 1) setShown(chestObject, true);
}

void GameManager::WeaponCounter()
{
    // There is no floor at 0, which is why the level checks compare with <= 0.
    numberOfWeapons -= 1;
    if (playerWeapons) playerWeapons->UpdateWeaponTexts();
}

bool GameManager::playerIsDead() const { return playerController && playerController->playerIsDead; }

void GameManager::LevelController()
{
    // No decision while a thrown weapon may still be flying, nor over an ending panel.
    if (!weaponRecentlyUsed && !isEndingUIShowed) {
        // Read once, so that the checks below agree on whether the player is dead within this
        // frame.
        const bool dead = playerIsDead();
        if (numberOfEnemies <= 0 && !dead) {
            LevelCompleted();
            showEndingPanel(levelCompletedUI);
        }
        if (dead && !isShown(levelFailedUI)) showEndingPanel(playerDiedUI);
        // The second chance exists only for exactly one remaining enemy; with two or more and no
        // weapons left the level is lost at once.
        if (numberOfEnemies == 1) {
            if (numberOfWeapons <= 0 && !secondChanceUsed && !dead) {
                setShown(secondChanceUI, true);
                secondChanceIsActive = true;
                gameOnHold = true;
                startRoutine(startCountDownLater());
                // Stops this branch from running again and starting another countdown each frame.
                // The flag is cleared by UseSecondChance() or when the countdown ends.
                isEndingUIShowed = true;
            }
            // Reached on a later frame, once the chance is spent: if the last enemy still stands
            // and no weapon was gained, the level is lost.
            if (numberOfWeapons <= 0 && secondChanceUsed) lose();
        } else if (numberOfEnemies > 1 && numberOfWeapons <= 0) {
            lose();
        }
    }
    // Placed after the checks, so they resume late on purpose of the order: one frame takes the
    // timer to 0 or below, the next clears the flag, and the one after that judges the level.
    if (weaponRecentlyUsedTimer > 0.0f)
        weaponRecentlyUsedTimer -= world().time().deltaTime();
    else
        weaponRecentlyUsed = false;
}

void GameManager::showEndingPanel(const Ref<GameObject>& panel)
{
    setShown(panel, true);
    isEndingUIShowed = true;
    gameOnHold = true;
}

void GameManager::lose()
{
    setShown(levelFailedUI, true);
    levelFailed = true;
    gameOnHold = true;
    isEndingUIShowed = true;
}

Routine GameManager::startCountDownLater()
{
    // The panel is already visible during this wait; the countdown itself begins afterwards, which
    // puts the end of the offer roughly 10 seconds after it appears.
    co_await WaitSeconds{secondChanceCountInSeconds};
    secondChanceTimerStarted = true;
}

// Called every frame but idle until startCountDownLater() raises the flag. While it runs, it
// drives the ring and the digit; at the end it closes the offer and hands the decision back to
// LevelController().
void GameManager::SecondChanceTimer()
{
    if (!secondChanceTimerStarted) {
        setLabel(cooldownText, " ");
        return;
    }
    // Uses the time before this frame's step, so the first fill is 5.99 / 5.99 = 1; with 3 seconds
    // left it is about 0.5.
    if (secondChanceIndicator) secondChanceIndicator->setFillAmount(secondChanceTimer / secondChanceSeconds);
    secondChanceTimer -= world().time().deltaTime();
    if (secondChanceTimer > 0.0f) {
        // The whole seconds left, as one digit (fixed notation: a tiny rest shows 0).
        setLabel(cooldownText, std::to_string(secondChanceTimer).substr(0, 1));
        return;
    }
    setLabel(cooldownText, " ");
    // Must be set together with clearing isEndingUIShowed, or the next frame would offer the
    // chance again instead of reaching the loss.
    secondChanceUsed = true;
    setShown(secondChanceUI, false);
    isEndingUIShowed = false;
    secondChanceTimerStarted = false;
}

void GameManager::UseSecondChance()
{
    // The granted weapon must already be in numberOfWeapons when this is called; with the total
    // still at 0 and one enemy left, the resumed checks go to lose().
    secondChanceUsed = true;
    setShown(secondChanceUI, false);
    isEndingUIShowed = false;
    secondChanceIsActive = false;
}

void GameManager::CheckStars()
{
    // The higher threshold is tested first because a total that reaches it normally reaches the
    // lower one too. With twoStars 2 and threeStars 4, finishing with 3 weapons gives two stars.
    if (numberOfWeapons >= threeStars) {
        levelCompletedWithXStars = 3;
        setShown(secondStarIcon, true);
        setShown(secondStarSplash, true);
        setShown(thirdStarIcon, true);
        setShown(thirdStarSplash, true);
    } else if (numberOfWeapons >= twoStars) {
        levelCompletedWithXStars = 2;
        setShown(secondStarIcon, true);
        setShown(secondStarSplash, true);
    } else {
        levelCompletedWithXStars = 1;
    }
}

void GameManager::LevelCompleted()
{
    // Rates and stores the result once per level run, even if this is called again, as it can be
    // through its registered operation.
    if (levelCompletedConfig) return;
    CheckStars();
    storeBestResult();
    levelCompletedConfig = true;
}

void GameManager::storeBestResult()
{
    // A scene outside the level names would otherwise write "Level0", which the
    // chapter and leaderboard totals count.
    if (numberOfLevel < 1) return;
    SettingsStore& store = world().store();
    // The key uses the plain number, without the scene name's padding: "Level003" is stored under
    // "Level3".
    const std::string starsKey = "Level" + std::to_string(numberOfLevel);
    const int stored = store.read(starsKey);
    // Both values only go up: replaying a three-star level for one star keeps the 3, and the
    // progress key holds the highest level finished, not how many were.
    if (stored < levelCompletedWithXStars) store.write(starsKey, levelCompletedWithXStars);
    if (store.read("CompletedNumberOfLevels") < numberOfLevel) store.write("CompletedNumberOfLevels", numberOfLevel);
}

void GameManager::RestartLevel()
{
    if (!energyPool) {
        world().log().error("GameManager: no energy pool (\"LifeSystem-Classic\") to pay for a restart; the level stays");
        return;
    }
    if (energyPool->currentEnergy() < 1) {
        setShown(NotEnoughEnergy, true);
        return;
    }
    // Paid only after both refusals above, so a restart that does not happen costs nothing.
    energyPool->consumeOne();
    const int buildIndex = world().activeSceneBuildIndex();
    if (buildIndex >= 0)
        world().loadScene(buildIndex);
    else
        world().loadScene(world().activeSceneName()); // a scene outside the build list reloads by name
}

void GameManager::StartGame()
{
    // Released before the dialog check, so a level without a dialog still starts.
    gameOnHold = false;
    if (!dialogBox) return;
    // The animator is optional; without one the dialog simply stays until the delayed hide. With
    // one, the delay gives the triggered animation time to play.
    if (Animator* dialogAnimator = dialogBox->getComponent<Animator>()) dialogAnimator->setTrigger("GameStarting");
    startRoutine(hideDialogLater());
}

Routine GameManager::hideDialogLater()
{
    co_await WaitSeconds{dialogHideSeconds};
    setShown(dialogBox, false);
}

} // namespace cd
