/*
 * Taps on a chapter map and checks what the tap ray hits, which level starts and what it costs. A
 * tap picks the name of the object it hits, and LevelController then either spends one unit and
 * loads the scene of that name, or opens the panel when the pool is empty. Map builds the whole
 * situation: progress is stored, both scenes are registered, the map is loaded and the pool is
 * drained to the wanted level. The tests then read the active scene, the stored energy and the
 * pick.
 */
#include "support/GameHarness.h"

#include "meta/TapPick.h"
#include "platform/packages/EnergyPool.h"

#include <gtest/gtest.h>

#include <algorithm>


namespace cd::test {
namespace {

// Looking along +Z from the origin: the marker "Level008" straight ahead at 10 units, a
// hill behind it at 20 (left out when `withHill` is false), open sky in the corners.
std::string mapScene(bool withHill)
{
    // The text carries its own trailing comma, so leaving the hill out still gives a valid object
    // list.
    const std::string hill = withHill ? R"({"name": "Hill", "position": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},)" : "";
    return R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "TapGesture", "components": [{"type": "TapGesture"}, {"type": "TapPick"}]},
        {"name": "LifeSystem-Classic", "components": [{"type": "EnergyPool", "maximumEnergy": 3}]},
        {"name": "NotEnoughEnergy", "active": false},
        {"name": "Map", "components": [{"type": "LevelController", "energyPool": "LifeSystem-Classic", "NotEnoughEnergy": "NotEnoughEnergy"}]},
        )" + hill + R"(
        {"name": "Level008", "position": [0, 0, 10], "components": [{"type": "SphereCollider", "radius": 1},
            {"type": "LevelButton", "level": 8, "playerOnThisLevel": "Level008/Player", "levelLocked": "Level008/Lock", "sphereCollider": "Level008"}],
         "children": [{"name": "Player", "active": false}, {"name": "Lock", "active": false}]}]})";
}

constexpr Vec2 onMarker{0.5f, 0.5f};
constexpr Vec2 onHill{0.5f, 0.35f}; // above the marker
// By the same sum the slope is 0.55, which is about 10.8 off the axis at the hill and well outside
// it.
constexpr Vec2 onSky{0.02f, 0.02f};

// The constructor throws when the scene does not load, because gtest's ASSERT macros cannot be
// used in a constructor. The message is the last log line.
struct Map {
    explicit Map(int completed, int energy, bool withHill = true)
    {
        game.write("CompletedNumberOfLevels", completed);
        game.addScene("Level008", R"({"objects": [{"name": "Arena"}]})");
        game.addScene("Chapter01", mapScene(withHill));
        if (!game.load("Chapter01").empty()) throw std::runtime_error(game.log.lines().back());
        game.step(2);
        // The scene's pool starts with 3 units and this loop can only lower it, so `energy` must
        // lie between 0 and 3.
        auto& pool = game.component<EnergyPool>("LifeSystem-Classic");
        while (pool.currentEnergy() > energy) pool.consumeOne();
    }
    std::string scene() const { return game.world->activeSceneName(); }
    // Read from the store and not from the component, because the map's pool object is not part of
    // the Level008 scene that a successful tap loads.
    int energy() const { return game.read(EnergyPool::energyKey); }
    GameHarness game;
};

TEST(LevelController, ATapStartsTheTappedLevelForOneUnitAndAnyHitWithAnEmptyPoolOpensThePanel)
{
    // Level 8 is open once 7 levels are completed. A locked marker does not stop the ray, so the
    // hill behind it is picked. With an empty pool the panel opens for a hit on anything, even the
    // hill, but not for the sky, where nothing is hit.
    const struct {
        const char* what;
        int completed;
        int energy;
        bool withHill;
        Vec2 at;
        const char* scene;
        int energyAfter;
        bool panel;
        const char* picked; // levelName after a tap that stays on the map
    } cases[] = {
        {"the next level's marker", 7, 3, true, onMarker, "Level008", 2, false, nullptr},
        {"a won level's marker", 10, 3, true, onMarker, "Level008", 2, false, nullptr},
        {"the marker with an empty pool", 7, 0, true, onMarker, "Chapter01", 0, true, "Level008"},
        {"the hill with an empty pool", 7, 0, true, onHill, "Chapter01", 0, true, "Hill"},
        {"the sky with an empty pool", 7, 0, true, onSky, "Chapter01", 0, false, ""},
        {"the hill, whose name lacks Level", 7, 3, true, onHill, "Chapter01", 3, false, "Hill"},
        {"a locked marker: the ray passes on to the hill", 0, 3, true, onMarker, "Chapter01", 3, false, "Hill"},
        {"a locked marker with nothing behind", 0, 3, false, onMarker, "Chapter01", 3, false, ""},
    };
    for (const auto& c : cases) {
        Map map(c.completed, c.energy, c.withHill);
        map.game.tap(c.at);
        EXPECT_EQ(map.scene(), c.scene) << c.what;
        EXPECT_EQ(map.energy(), c.energyAfter) << c.what;
        // When the level has started, the map's panel and TapGesture object are gone, so a row
        // without a picked name ends here.
        if (!c.picked) continue;
        EXPECT_EQ(map.game.shown("NotEnoughEnergy"), c.panel) << c.what;
        const TapPick& pick = map.game.component<TapPick>("TapGesture");
        EXPECT_EQ(pick.levelName, c.picked) << c.what;
        EXPECT_FALSE(pick.useEnergy) << c.what << ": the controller clears the flag";
    }
}

TEST(LevelController, ALongPressIsNoTapAndPicksNothing)
{
    Map map(7, 3);
    map.game.fingerDown(onMarker);
    // Holding the finger for half a second is too long for a tap, so the release on the open
    // marker starts nothing.
    map.game.stepSeconds(0.5f);
    map.game.fingerUp(onMarker);
    map.game.step();
    EXPECT_EQ(map.scene(), "Chapter01");
    EXPECT_EQ(map.game.component<TapPick>("TapGesture").levelName, "");
}

TEST(LevelController, EachTapThatHitsRenamesThePickAndAMissKeepsTheLastName)
{
    // The empty pool keeps the map loaded when the marker is tapped, so the pick can still be read
    // afterwards.
    Map map(7, 0);
    map.game.tap(onHill);
    map.game.tap(onSky);
    EXPECT_EQ(map.game.component<TapPick>("TapGesture").levelName, "Hill");
    map.game.tap(onMarker);
    EXPECT_EQ(map.game.component<TapPick>("TapGesture").levelName, "Level008");
}

TEST(LevelController, AMarkerWithoutASceneTakesNoEnergyAndLeavesTheMapWorking)
{
    GameHarness game;
    std::string scene = mapScene(true);
    // Renames the marker everywhere, including the paths to its children. Old and new name both
    // have 8 characters, and the new one does not contain the old, so the loop ends. No scene is
    // registered as "Level108".
    for (std::size_t at; (at = scene.find("Level008")) != std::string::npos;) scene.replace(at, 8, "Level108");
    game.write("CompletedNumberOfLevels", 110);
    game.addScene("Chapter01", scene);
    ASSERT_EQ(game.load("Chapter01"), "");
    game.step(2);
    for (int tap = 1; tap <= 2; ++tap) { // the second is still heard
        game.tap(onMarker);
        game.step();
        EXPECT_EQ(game.world->activeSceneName(), "Chapter01") << tap;
        // The missing scene has to be noticed before a unit is spent, as the pool must still hold
        // all 3.
        EXPECT_EQ(game.read(EnergyPool::energyKey), 3) << tap;
        EXPECT_FALSE(game.component<TapPick>("TapGesture").useEnergy) << tap;
    }
    // One message per tap: two lines show that the second tap went through the controller as the
    // first did.
    const auto lines = game.log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("LevelController: the marker \"Level108\" names no scene") != std::string::npos; }),
              2);
}

} // namespace
} // namespace cd::test
