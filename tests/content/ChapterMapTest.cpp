/*
 * Checks the chapter maps, where levels are chosen by tapping 3D markers, and their list form,
 * where they are chosen with interface buttons. A test stores progress with won, opens a scene,
 * taps or presses, and then reads the scene name, the energy and the click count. Both forms must
 * agree on which levels are won, next or locked, but they differ in timing: a marker opens its
 * level at once, while a list button takes the energy at the press and changes the scene a little
 * later.
 */
#include "MenuScenes.h"

#include "meta/TapPick.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

#include <cstdio>

namespace cd::test {
namespace {

// The path of a marker in the map scene, padded to three digits: level 7 gives Levels/Level007.
// One test cuts off the first seven characters to get the bare level name, so the prefix must keep
// that length.
std::string marker(int level)
{
    char name[32];
    std::snprintf(name, sizeof name, "Levels/Level%03d", level);
    return name;
}

// The same level in the list scene, where it is a button inside the scrolling content. Its state
// icons, Stars, Player and Lock, hang below this path just as they do below a marker.
std::string listButton(int level)
{
    char name[48];
    std::snprintf(name, sizeof name, "Canvas/Scroll/Content/Levels/Level%03d", level);
    return name;
}

class ChapterMapTest : public MenuScenesTest {
protected:
    // Taps the point where the marker is drawn, so the tap has to find the marker through the
    // picking and can be caught by whatever covers it.
    void tapMarker(int level) { game.tap(onScreen(marker(level))); }
    const TapPick& pick() const { return game.component<TapPick>("TapGesture"); }
    // The materials a 3D star's parts wear: all one material once dressed.
    std::string starMaterial(int level, int star) const
    {
        const GameObject& model = game.object(marker(level) + "/Stars/Star" + std::to_string(star));
        return model.child(0).getComponent<MeshRenderer>()->material.name();
    }
};

// One row of the playable marker test: completed is the number of levels won beforehand, level the
// marker tapped, and opens the scene expected afterwards.
struct PlayCase {
    const char* what;
    int completed;
    int level;
    const char* opens;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of PlayCase. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.what; }

// The fixture already derives from a GoogleTest class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PlayableMarkerTest : public ChapterMapTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayableMarkerTest, ATapOnItPaysOneUnitAndOpensItsLevelAtOnce)
{
    const PlayCase& c = GetParam();
    addLevels({"Level001", "Level003", "Level008"});
    won(c.completed);
    open("Levels-Chapter-01");
    tapMarker(c.level);
    EXPECT_EQ(scene(), c.opens);
    // The pool starts at five units, so one payment leaves four.
    EXPECT_EQ(energy(), 4);
}

INSTANTIATE_TEST_SUITE_P(Map, PlayableMarkerTest,
                         ::testing::Values(PlayCase{"the first level of a fresh game", 0, 1, "Level001"},
                                           PlayCase{"the next level", 7, 8, "Level008"},
                                           PlayCase{"a won level, played again", 7, 3, "Level003"}),
                         [](const ::testing::TestParamInfo<PlayCase>& param) {
                             // Yields names such as Level8After7Won. GoogleTest needs them unique
                             // and made of letters and digits, so the descriptive text in the case
                             // cannot serve here.
                             return "Level" + std::to_string(param.param.level) + "After" + std::to_string(param.param.completed) + "Won";
                         });

// Each later chapter's map, in both forms, starts the chapter's first level for a player
// who has just finished the chapter before.
TEST_F(ChapterMapTest, OnEachLaterChapterMapTheFirstOpenMarkerStartsThatChaptersFirstLevel)
{
    for (int chapter = 2; chapter <= 4; ++chapter) {
        // With 25 levels to a chapter, chapters 2, 3 and 4 begin at levels 26, 51 and 76.
        const int first = 25 * (chapter - 1) + 1;
        char map[32], level[16];
        std::snprintf(map, sizeof map, "Levels-Chapter-%02d", chapter);
        std::snprintf(level, sizeof level, "Level%03d", first);
        for (const bool list : {false, true}) {
            game.addScene(level, R"({"objects": [{"name": "Arena"}]})");
            won(first - 1);
            open(std::string(map) + (list ? "-List" : ""));
            // All six rounds share one store and each pays a unit, so the pool is refilled before
            // its level is read. Otherwise the later rounds would find it empty.
            pool().fill();
            const std::string what = std::string(map) + (list ? "-List" : "");
            const int before = energy();
            if (list) {
                EXPECT_TRUE(game.shown(listButton(first) + "/Player")) << what;
                EXPECT_TRUE(game.shown(listButton(first + 1) + "/Lock")) << what;
                press(listButton(first));
                // The list changes the scene after a delay, so time must pass before the scene is
                // checked. The marker branch needs no such wait.
                game.stepSeconds(0.5f);
            } else {
                EXPECT_TRUE(game.shown(marker(first) + "/Player")) << what;
                EXPECT_FALSE(game.component<SphereCollider>(marker(first + 1)).enabled()) << what;
                tapMarker(first);
            }
            EXPECT_EQ(scene(), level) << what;
            EXPECT_EQ(energy(), before - 1) << what;
        }
    }
}

TEST_F(ChapterMapTest, LockedMarkersLetTheTapThroughAndCostNothing)
{
    addLevels({"Level002", "Level009", "Level025"});
    won(7);
    open("Levels-Chapter-01");
    // With seven levels won, level 8 is the open one, so 9 is the nearest locked marker and 25 the
    // last.
    for (int level : {9, 10, 17, 25}) {
        EXPECT_TRUE(game.shown(marker(level) + "/Lock")) << level;
        // A locked marker has its collider switched off, so the tap goes past it. An empty
        // levelName then shows that no other marker was hit instead.
        EXPECT_FALSE(game.component<SphereCollider>(marker(level)).enabled()) << level;
        tapMarker(level);
        game.step();
        EXPECT_EQ(scene(), "Levels-Chapter-01") << level;
        EXPECT_EQ(pick().levelName, "") << level << ": nothing behind a marker takes the tap";
    }
    EXPECT_EQ(energy(), 5);
    EXPECT_FALSE(game.shown("Canvas/NotEnoughEnergy"));
}

TEST_F(ChapterMapTest, WithAnEmptyPoolATapOpensThePanelWhoseButtonClosesIt)
{
    addLevels({"Level001"});
    open("Levels-Chapter-01");
    setEnergy(0);
    tapMarker(1);
    EXPECT_EQ(scene(), "Levels-Chapter-01");
    ASSERT_TRUE(game.shown("Canvas/NotEnoughEnergy"));
    game.step();
    press("Canvas/NotEnoughEnergy/Panel/OkButton");
    EXPECT_FALSE(game.shown("Canvas/NotEnoughEnergy"));
    // Only the button counts as a click; the refused tap on the marker adds none.
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(energy(), 0);
}

// One press of the back key must do one thing only. The first leaves the scene alone, and the
// second, with no panel open, goes to the overview after a short delay.
TEST_F(ChapterMapTest, TheBackKeyClosesAnOpenPanelFirstThenLeavesForTheOverview)
{
    open("Levels-Chapter-01");
    setEnergy(0);
    tapMarker(1);
    ASSERT_TRUE(game.shown("Canvas/NotEnoughEnergy"));
    game.step();
    game.input().pressBack();
    game.step();
    EXPECT_FALSE(game.shown("Canvas/NotEnoughEnergy"));
    EXPECT_EQ(scene(), "Levels-Chapter-01");
    game.input().pressBack();
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Levels-Chapter-Main");
}

TEST_F(ChapterMapTest, EveryMarkerTakesATapWhereItIsDrawn)
{
    // With 24 levels won the 25th is the next one, so no marker is locked and each has its
    // collider on.
    won(24);
    open("Levels-Chapter-01");
    setEnergy(0); // every tap then only names what it hit and opens the panel
    for (int level = 1; level <= 25; ++level) {
        const Vec2 at = onScreen(marker(level));
        EXPECT_TRUE(at.x > 0.0f && at.x < 1.0f && at.y > 0.0f && at.y < 1.0f) << level;
        tapMarker(level);
        EXPECT_EQ(pick().levelName, marker(level).substr(7)) << "level " << level << " is covered";
        // Hides the panel by hand, so that it cannot catch the tap meant for the next marker.
        game.object("Canvas/NotEnoughEnergy").setActive(false);
    }
}

TEST_F(ChapterMapTest, EachMarkersNumberIsDrawnJustBelowIt)
{
    // The numbers are interface labels placed for the map's camera: moving the camera or
    // a marker means moving its number too.
    open("Levels-Chapter-01");
    for (int level = 1; level <= 25; ++level) {
        // Scales the viewport position to a canvas of 1080 by 1920 so that it can be compared with
        // the label. Here y grows downwards: a number below its marker has the larger y, by 20 to
        // 140 units.
        const Vec2 markerAt = onScreen(marker(level)) * Vec2(1080.0f, 1920.0f);
        char path[40];
        std::snprintf(path, sizeof path, "Canvas/Numbers/Number%02d", level);
        const Vec2 numberAt = game.component<RectTransform>(path).canvasRect().center();
        EXPECT_NEAR(numberAt.x, markerAt.x, 30.0f) << level;
        EXPECT_GT(numberAt.y - markerAt.y, 20.0f) << level;
        EXPECT_LT(numberAt.y - markerAt.y, 140.0f) << level;
    }
}

TEST_F(ChapterMapTest, MarkersShowTheStoredStarsThePlayerAndTheLocks)
{
    // The pairs are level and stored stars. Level 2 has no pair and shows three stars, while the 7
    // stored for level 6 is out of range and shows none in gold.
    won(7, {{1, 1}, {3, 2}, {6, 7}});
    open("Levels-Chapter-01");
    const struct {
        int level;
        int gold; // stars in the earned material
    } wonMarkers[] = {{1, 1}, {2, 3}, {3, 2}, {6, 0}};
    for (const auto& m : wonMarkers) {
        for (int star = 1; star <= 3; ++star) {
            EXPECT_TRUE(game.shown(marker(m.level) + "/Stars/Star" + std::to_string(star))) << m.level;
            EXPECT_EQ(starMaterial(m.level, star), star <= m.gold ? "StarGold" : "MapStarEmpty") << "level " << m.level << ", star " << star;
        }
        EXPECT_FALSE(game.shown(marker(m.level) + "/Player")) << m.level;
        EXPECT_FALSE(game.shown(marker(m.level) + "/Lock")) << m.level;
    }
    EXPECT_TRUE(game.shown(marker(8) + "/Player"));
    EXPECT_FALSE(game.shown(marker(8) + "/Stars/Star1"));
    EXPECT_TRUE(game.shown(marker(9) + "/Lock"));
    EXPECT_FALSE(game.shown(marker(9) + "/Player"));
}

TEST_F(ChapterMapTest, TheListStartsPlayableLevelsForOneUnitAndIgnoresLockedOnes)
{
    addLevels({"Level002", "Level003"});
    won(1);
    open("Levels-Chapter-01-List");
    press(listButton(3));
    // Waits as long as a real start would take, so a scene change still pending from the locked
    // button would show up.
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Levels-Chapter-01-List");
    EXPECT_EQ(clicks(), 0) << "a locked level gives no feedback";
    press(listButton(2));
    EXPECT_EQ(energy(), 4) << "paid at the press";
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Level002");
}

// Follows the same rule as the map: no pair means three stars, and an out-of-range 7 means none.
TEST_F(ChapterMapTest, ListButtonsShowTheStoredStarsInWhite)
{
    won(7, {{3, 2}, {6, 7}});
    open("Levels-Chapter-01-List");
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const struct {
        int level;
        int white;
    } wonButtons[] = {{2, 3}, {3, 2}, {6, 0}};
    for (const auto& b : wonButtons) {
        ASSERT_TRUE(game.shown(listButton(b.level) + "/Stars")) << b.level;
        for (int star = 1; star <= 3; ++star) {
            const Color shown = game.component<Image>(listButton(b.level) + "/Stars/Star" + std::to_string(star)).color;
            EXPECT_EQ(shown == white, star <= b.white) << "level " << b.level << ", star " << star;
        }
    }
    EXPECT_TRUE(game.shown(listButton(8) + "/Player"));
    EXPECT_TRUE(game.shown(listButton(9) + "/Lock"));
    EXPECT_FALSE(game.shown(listButton(9) + "/Stars"));
}

TEST_F(ChapterMapTest, TheListOpensWithTheNextLevelInView)
{
    for (int completed = 0; completed <= 25; ++completed) {
        // A new harness for each count keeps progress and scroll position from carrying over. The
        // count is written before the load, because the list must already open at the right place.
        GameHarness fresh;
        fresh.write("CompletedNumberOfLevels", completed);
        ASSERT_EQ(fresh.load("Levels-Chapter-01-List"), "");
        fresh.step(2);
        // After 25 wins this chapter has no next level, so the last button is the one that must be
        // in view.
        const int next = std::min(completed + 1, 25);
        const CanvasRect view = fresh.component<ScrollRect>("Canvas/Scroll").viewportRect();
        const CanvasRect button = fresh.component<RectTransform>(listButton(next)).canvasRect();
        // Both edges are tested, so a button cut off at the top or the bottom of the viewport
        // fails too.
        EXPECT_GE(button.y, view.y) << completed << " won";
        EXPECT_LE(button.bottom(), view.bottom()) << completed << " won";
    }
}

} // namespace
} // namespace cd::test
