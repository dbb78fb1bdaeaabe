#include "app/GameSession.h"
#include "core/PlayerWeapons.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ContentLibrary.h"
#include "world/BombController.h"
#include "world/EnemyController.h"
#include "world/ExplosiveCrate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace cd {
namespace {

// The first material anywhere under an object: what tells one look of a foe from another.
std::string look(const GameObject& object)
{
    if (const auto* renderer = object.getComponent<MeshRenderer>()) return renderer->material.name();
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (std::string found = look(object.child(i)); !found.empty()) return found;
    return "";
}

struct Recipe {
    std::vector<std::string> parts;
    void collect(const GameObject& object)
    {
        if (const auto* foe = object.getComponent<EnemyController>())
            parts.push_back("foe " + look(object) + " hp " + std::to_string(foe->health) + (foe->runsToPlayer ? " runs" : "") +
                            (foe->patrolling && !foe->waypoints.empty() ? " walks" : ""));
        if (const auto* bomb = object.getComponent<BombController>())
            parts.push_back(std::string(bomb->trapBomb ? "mine " : "timed bomb ") + look(object));
        if (const auto* keg = object.getComponent<ExplosiveCrate>()) parts.push_back("keg " + look(object) + " " + std::to_string(keg->radius));
        if (const auto* w = object.getComponent<PlayerWeapons>()) {
            const std::pair<const char*, int> kinds[] = {{"axe", w->axe},       {"hammer", w->hammer}, {"sword", w->sword},
                                                         {"frost axe", w->frostAxe}, {"fire axe", w->fireAxe}, {"shield", w->shield},
                                                         {"mace", w->meleeWeapon}};
            for (const auto& [kind, count] : kinds)
                if (count > 0) parts.push_back(std::string("weapon ") + kind);
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) collect(object.child(i));
    }
    // Kinds only: four goblins or five, six axes or eight, is the same level again.
    std::string text()
    {
        std::sort(parts.begin(), parts.end());
        parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
        std::string all;
        for (const auto& p : parts) all += p + "; ";
        return all;
    }
};

// Two levels with the same kinds of foes, hazards and weapons are one level twice, whatever
// the positions and the numbers: every level of the game is its own.
TEST(LevelRecipes, NoTwoLevelsShareTheirFoesHazardsAndArsenal)
{
    ContentLibrary content(ContentLibrary::builtInRoot());
    ASSERT_FALSE(prepareContent(content).has_value());
    std::map<std::string, std::string> seen; // recipe -> level
    for (int level = 1; level <= 100; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "Level%03d", level);
        BuiltScene scene = content.buildScene(name);
        ASSERT_TRUE(scene.ok()) << scene.error;
        Recipe recipe;
        for (const auto& root : scene.roots) recipe.collect(*root);
        const auto [at, added] = seen.emplace(recipe.text(), name);
        EXPECT_TRUE(added) << name << " repeats " << at->second << ": " << at->first;
    }
}

} // namespace
} // namespace cd
