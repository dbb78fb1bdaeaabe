/*
 * Checks how level markers dress themselves from stored progress, for the 3D map marker and for
 * the scrolling panel's marker. One table of cases drives both, so the two components are held to
 * the same rules. Each test stores the wins and the level's stars, loads a scene built for that
 * level, steps once and gathers what is visible into one comparable value. A last test leaves
 * references out of the scene and expects a log line instead of a marker left undressed.
 */
#include "support/GameHarness.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// How a marker came out.
struct Look {
    bool player;
    bool locked;
    bool stars;
    int earned; // stars in the earned look, counted from the first
    // Lets one EXPECT_EQ compare the whole look, with the stream operator below printing both
    // sides when they differ.
    bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Look& l)
{
    return out << "{player " << l.player << ", locked " << l.locked << ", stars " << l.stars << ", earned " << l.earned << "}";
}

// One row of progress and the look it must give. A level up to the completed count is won, the one
// right after is next, and later ones are locked.
struct MarkerCase {
    const char* what;
    int completed;
    int level;
    int stored; // "Level" + level
    Look look;
};

// gtest finds this overload by argument type and prints the description instead of the struct's
// raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.what; }

// gtest accepts only letters, digits and underscores in such names, so a minus sign is spelled
// out: level 7 after 7 wins with -1 stored becomes "Level7After7WonMinus1Stored". Names must also
// be unique, so two rows may not share all three numbers.
std::string markerCaseName(const ::testing::TestParamInfo<MarkerCase>& info)
{
    const MarkerCase& c = info.param;
    return "Level" + std::to_string(c.level) + "After" + std::to_string(c.completed) + "Won" + (c.stored < 0 ? "Minus" : "") +
           std::to_string(c.stored < 0 ? -c.stored : c.stored) + "Stored";
}

// A won level shows its stars even when the stored number is not 1 to 3, but then none of them is
// earned, as the rows with 4 and -1 show. Level 100 after 100 wins counts as won, since next would
// be 101.
const MarkerCase markerCases[] = {
    {"fresh store, level 1 is next", 0, 1, 0, {true, false, false, 0}},
    {"fresh store, level 2 is locked", 0, 2, 0, {false, true, false, 0}},
    {"won with two stars", 7, 3, 2, {false, false, true, 2}},
    {"won with three", 7, 5, 3, {false, false, true, 3}},
    {"won with one", 7, 4, 1, {false, false, true, 1}},
    {"won, a stored value above three", 7, 6, 4, {false, false, true, 0}},
    {"won, a negative stored value", 7, 7, -1, {false, false, true, 0}},
    {"the level after the last won", 7, 8, 0, {true, false, false, 0}},
    {"two after the last won", 7, 9, 0, {false, true, false, 0}},
    {"everything won: level 100 is no longer next", 100, 100, 3, {false, false, true, 3}},
};

// Both suites use this fixture under an alias of their own, which gives them separate suite names
// while sharing the table.
class MarkerTest : public ::testing::TestWithParam<MarkerCase> {
protected:
    // Must run before the scene is loaded, so that the marker finds the progress when it starts.
    void prepare()
    {
        game.write("CompletedNumberOfLevels", GetParam().completed);
        game.write("Level" + std::to_string(GetParam().level), GetParam().stored);
    }
    GameHarness game;
};

// A 3D marker named like its level's scene; each star model has a part of its own.
std::string markerScene(int level)
{
    const std::string n = std::to_string(level);
    // Each piece starts with a comma because the stars follow the Player and Lock children in the
    // same array.
    std::string stars;
    for (const char* star : {"Star1", "Star2", "Star3"})
        stars += std::string(R"(, {"name": ")") + star + R"(", "active": false,
            "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "StarGrey"}],
            "children": [{"name": "Glint", "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "StarGrey"}]}]})";
    return R"({"objects": [{"name": "Marker", "components": [{"type": "SphereCollider", "radius": 1},
        {"type": "LevelButton", "level": )" + n + R"(, "playerOnThisLevel": "Marker/Player", "levelLocked": "Marker/Lock",
         "star01": "Marker/Star1", "star02": "Marker/Star2", "star03": "Marker/Star3", "yellowStar": "StarGold", "sphereCollider": "Marker"}],
        "children": [{"name": "Player", "active": false}, {"name": "Lock", "active": false})" + stars + "]}]}";
}

using LevelButtonTest = MarkerTest;

TEST_P(LevelButtonTest, AMarkerShowsThePlayerALockOrItsBestStarsAndALockedOneCannotBeTapped)
{
    prepare();
    game.addScene("Map", markerScene(GetParam().level));
    ASSERT_EQ(game.load("Map"), "");
    game.step();
    int earned = 0;
    for (const char* star : {"Marker/Star1", "Marker/Star2", "Marker/Star3"}) {
        // The material's name tells an earned star from an unearned one, as the stars are authored
        // in StarGrey and the marker is given StarGold.
        const bool gold = game.component<MeshRenderer>(star).material.name() == "StarGold";
        // Glint has a renderer of its own, so recolouring just the star's top object would fail
        // here.
        EXPECT_EQ(game.component<MeshRenderer>(std::string(star) + "/Glint").material.name() == "StarGold", gold) << "the whole model turns";
        earned += gold;
    }
    // Star1 stands for the visibility of the stars, and the check on Star3 below makes sure the
    // last one agrees with it.
    const Look look{game.shown("Marker/Player"), game.shown("Marker/Lock"), game.shown("Marker/Star1"), earned};
    EXPECT_EQ(look, GetParam().look) << GetParam().what;
    EXPECT_EQ(game.shown("Marker/Star3"), look.stars);
    // The collider is what a tap's ray hits, so a locked marker has to switch it off to let the
    // ray through.
    EXPECT_EQ(game.component<SphereCollider>("Marker").enabled(), !look.locked) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelButtonTest, ::testing::ValuesIn(markerCases), markerCaseName);

// The same marker on a chapter's scrolling panel, its star images authored dark grey.
std::string panelMarkerScene(int level)
{
    // Here the stars are the first entries of their own array, so a comma goes only between them.
    std::string stars;
    for (const char* star : {"Star1", "Star2", "Star3"})
        stars += std::string(stars.empty() ? "" : ", ") + R"({"name": ")" + star +
                 R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#404040"}]})";
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Marker", "components": [{"type": "RectTransform"}, {"type": "LevelButtonController", "level": )" +
           std::to_string(level) + R"(, "playerOnThisLevel": "Canvas/Marker/Player", "levelLocked": "Canvas/Marker/Lock",
            "Stars": "Canvas/Marker/Stars", "star01": "Canvas/Marker/Stars/Star1", "star02": "Canvas/Marker/Stars/Star2",
            "star03": "Canvas/Marker/Stars/Star3"}],
         "children": [{"name": "Player", "active": false, "components": [{"type": "RectTransform"}]},
                      {"name": "Lock", "active": false, "components": [{"type": "RectTransform"}]},
                      {"name": "Stars", "active": false, "components": [{"type": "RectTransform"}], "children": [)" +
           stars + "]}]}]}]}";
}

using LevelButtonControllerTest = MarkerTest;

// The images stay active themselves and their parent "Stars" is switched on or off. Earned stars
// are therefore counted by colour, exact white against the authored grey, and visibility is read
// from the parent.
TEST_P(LevelButtonControllerTest, APanelMarkerFollowsTheSameRulesWithEarnedStarsInOpaqueWhite)
{
    prepare();
    game.addScene("Chapter", panelMarkerScene(GetParam().level));
    ASSERT_EQ(game.load("Chapter"), "");
    game.step();
    int earned = 0;
    for (const char* star : {"Canvas/Marker/Stars/Star1", "Canvas/Marker/Stars/Star2", "Canvas/Marker/Stars/Star3"})
        earned += game.component<Image>(star).color == Color(1.0f, 1.0f, 1.0f, 1.0f);
    const Look look{game.shown("Canvas/Marker/Player"), game.shown("Canvas/Marker/Lock"), game.shown("Canvas/Marker/Stars"), earned};
    EXPECT_EQ(look, GetParam().look) << GetParam().what;
}

// A parameterised suite gets its rows from its own instantiation, so the shared table has to be
// named again here.
INSTANTIATE_TEST_SUITE_P(Progress, LevelButtonControllerTest, ::testing::ValuesIn(markerCases), markerCaseName);

// Level 3 is won with three stars, but the scene wires up only the first. The missing second is
// logged by field name, and the first must still be shown and turned gold.
TEST(LevelButton, AMarkerMissingItsPartsSaysWhichFieldAndStillDressesTheRest)
{
    GameHarness game;
    game.write("CompletedNumberOfLevels", 7);
    game.write("Level3", 3);
    game.addScene("Map", R"({"objects": [{"name": "Marker", "components": [
        {"type": "LevelButton", "level": 3, "star01": "Marker/Star1", "yellowStar": "StarGold"}],
        "children": [{"name": "Star1", "active": false, "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "StarGrey"}]}]}]})");
    ASSERT_EQ(game.load("Map"), "");
    game.step();
    EXPECT_TRUE(game.log.contains("LevelButton on \"Marker\": \"star02\" is not set"));
    EXPECT_TRUE(game.shown("Marker/Star1"));
    EXPECT_EQ(game.component<MeshRenderer>("Marker/Star1").material.name(), "StarGold");
}

} // namespace
} // namespace cd::test
