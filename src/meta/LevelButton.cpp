/*
 * Dresses a 3D level marker once, at start, from saved progress. markerStateOf() compares the
 * marker's level with the completed count, and the result picks one of three looks. The won look
 * also reads the level's stored star result and repaints the earned star models.
 */
#include "meta/LevelButton.h"

#include "platform/engine/SceneLookup.h"
#include "meta/LevelProgress.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SettingsStore.h"

#include <functional>

namespace cd {

void LevelButton::describe(ClassBuilder<LevelButton>& c)
{
    c.field("level", &LevelButton::level)
        .field("playerOnThisLevel", &LevelButton::playerOnThisLevel)
        .field("levelLocked", &LevelButton::levelLocked)
        .field("star01", &LevelButton::star01)
        .field("star02", &LevelButton::star02)
        .field("star03", &LevelButton::star03)
        .field("yellowStar", &LevelButton::yellowStar)
        .field("sphereCollider", &LevelButton::sphereCollider);
}

void LevelButton::start()
{
    // With 7 levels completed, level 8 is Next, level 9 and above are Locked, and level 7 and
    // below are Won.
    switch (markerStateOf(world().store(), level)) {
    case MarkerState::Next:
        if (requireField(*this, playerOnThisLevel, "playerOnThisLevel")) playerOnThisLevel->setActive(true);
        break;
    case MarkerState::Locked: showLocked(); break;
    case MarkerState::Won: showStars(); break;
    }
}

void LevelButton::showLocked()
{
    if (requireField(*this, playerOnThisLevel, "playerOnThisLevel")) playerOnThisLevel->setActive(false);
    if (requireField(*this, levelLocked, "levelLocked")) levelLocked->setActive(true);
    // A ray passes through a locked marker.
    if (requireField(*this, sphereCollider, "sphereCollider")) sphereCollider->setEnabled(false);
}

void LevelButton::showStars()
{
    // The two arrays run in parallel: the name at an index must belong to the star at that index.
    const Ref<GameObject>* stars[] = {&star01, &star02, &star03};
    const char* names[] = {"star01", "star02", "star03"};
    int earned = highlightedStars(world().store().read(levelStarsKey(level)));
    // The material is needed only when a star was earned. If it is unset, the stars still appear,
    // but in their own materials.
    if (earned > 0 && !requireField(*this, yellowStar, "yellowStar")) earned = 0;
    for (int i = 0; i < 3; ++i) {
        if (!requireField(*this, *stars[i], names[i])) continue;
        GameObject& star = **stars[i];
        star.setActive(true);
        // A result of 2 paints indexes 0 and 1; the third star is shown unpainted.
        if (i < earned) earnStar(star);
    }
}

void LevelButton::earnStar(GameObject& star)
{
    // A star model may be made of several parts: all of them turn.
    const std::function<void(GameObject&)> paint = [&](GameObject& part) {
        for (MeshRenderer* renderer : part.getComponents<MeshRenderer>()) renderer->material = yellowStar;
        // Recurses through all levels of children. The lambda is held in a std::function so that
        // it has a name by which to call itself.
        for (std::size_t i = 0; i < part.childCount(); ++i) paint(part.child(i));
    };
    paint(star);
}

} // namespace cd
