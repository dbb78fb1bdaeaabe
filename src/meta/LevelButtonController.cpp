/*
 * Dresses a level marker made of UI images once, at start, choosing among the next, locked and won
 * looks by comparing its level with saved progress. Here the stars sit under a common Stars object
 * that is switched as a whole, and an earned star is marked by colour, not by material.
 */
#include "meta/LevelButtonController.h"

#include "platform/engine/SceneLookup.h"
#include "meta/LevelProgress.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

namespace cd {

void LevelButtonController::describe(ClassBuilder<LevelButtonController>& c)
{
    c.field("level", &LevelButtonController::level)
        .field("playerOnThisLevel", &LevelButtonController::playerOnThisLevel)
        .field("levelLocked", &LevelButtonController::levelLocked)
        .field("Stars", &LevelButtonController::Stars)
        .field("star01", &LevelButtonController::star01)
        .field("star02", &LevelButtonController::star02)
        .field("star03", &LevelButtonController::star03);
}

void LevelButtonController::start()
{
    switch (markerStateOf(world().store(), level)) {
    case MarkerState::Next:
        if (requireField(*this, playerOnThisLevel, "playerOnThisLevel")) playerOnThisLevel->setActive(true);
        break;
    case MarkerState::Locked: showLocked(); break;
    case MarkerState::Won: showStars(); break;
    }
}

void LevelButtonController::showLocked()
{
    if (requireField(*this, playerOnThisLevel, "playerOnThisLevel")) playerOnThisLevel->setActive(false);
    if (requireField(*this, levelLocked, "levelLocked")) levelLocked->setActive(true);
    // Hides the stars together, so the single images need no change.
    if (requireField(*this, Stars, "Stars")) Stars->setActive(false);
}

void LevelButtonController::showStars()
{
    if (requireField(*this, Stars, "Stars")) Stars->setActive(true);
    const Ref<Image>* stars[] = {&star01, &star02, &star03};
    const char* names[] = {"star01", "star02", "star03"};
    // highlightedStars() returns 0 to 3, which keeps the loop below within the three-element
    // arrays even for a damaged stored value.
    const int earned = highlightedStars(world().store().read(levelStarsKey(level)));
    // Stops at the earned count: unearned stars keep the colour set in the scene, and an unset one
    // is not checked.
    for (int i = 0; i < earned; ++i)
        if (requireField(*this, *stars[i], names[i])) (*stars[i])->setColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
}

} // namespace cd
