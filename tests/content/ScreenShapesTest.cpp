/*
 * Checks the layout of the game's own scenes at six screen shapes. A scene is loaded once, then
 * game.screen is switched from shape to shape and rectangles and projections are asked for again,
 * so nothing computed for one shape may be kept for the next. Buttons are grouped into layers that
 * show together, and overlaps are looked for only within a layer. Interface checks compare canvas
 * units, while the enemy check uses viewport units, where the picture runs from 0 to 1.
 */
#include "platform/input/Touchpad.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "support/GameHarness.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace cd::test {
namespace {

// The name serves failure messages only. The first entry of the table below is also the reference
// layout for the map numbers, so its place matters.
struct Shape {
    const char* name;
    ScreenShape screen;
};

// Phones from 16:9 to 21:9, a notched one, a 4:3 tablet and a wide desktop window.
const Shape shapes[] = {
    {"540x960", {540, 960, {}}},
    {"450x1000", {450, 1000, {}}},
    {"1080x2520", {1080, 2520, {}}},
    {"notched 1170x2532", {1170, 2532, {141, 0, 102, 0}}},
    {"768x1024", {768, 1024, {}}},
    {"960x540", {960, 540, {}}},
};

// Pads to three digits, as the scene files are named: 7 gives "Level007" and 13 gives "Level013".
std::string levelScene(int level)
{
    char name[32];
    std::snprintf(name, sizeof name, "Level%03d", level);
    return name;
}

// Edges may touch or stick out by up to half a unit: with the outer edge at 0, an inner one at
// -0.4 passes and one at -0.6 fails.
bool inside(const CanvasRect& inner, const CanvasRect& outer)
{
    constexpr float slack = 0.5f; // canvas units of rounding
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
           inner.bottom() <= outer.bottom() + slack;
}

// The shared area must exceed half a unit in both directions, so neighbours that touch are not
// overlapping: 30 wide but 0.4 high does not count.
bool overlap(const CanvasRect& a, const CanvasRect& b)
{
    const CanvasRect both = CanvasRect::intersect(a, b);
    return both.width > 0.5f && both.height > 0.5f;
}

// Starts at the parent, so an object is not its own ancestor.
bool isAncestor(const GameObject& above, const GameObject& o)
{
    for (const GameObject* at = o.parent(); at; at = at->parent())
        if (at == &above) return true;
    return false;
}

std::string describe(const GameObject& o)
{
    std::string path = o.name();
    for (const GameObject* at = o.parent(); at; at = at->parent()) path = at->name() + "/" + path;
    return path;
}

// One group of controls that show together: the screen's own, or one panel's.
struct Layer {
    std::string name;
    // Borrowed from the world, so a layer must not be used after another scene has been loaded.
    std::vector<const GameObject*> buttons;
};

// The buttons that would show with `o`, leaving out those a scroll view moves about (its
// viewport stands for them) and anything set inactive below `o`.
void gatherButtons(const GameObject& o, std::vector<const GameObject*>& out)
{
    // The active state of `o` itself is not asked, only that of its children; this is what lets a
    // hidden panel be searched as if it were open.
    if (o.getComponent<Button>()) out.push_back(&o);
    if (o.getComponent<ScrollRect>()) return;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i).activeSelf()) gatherButtons(o.child(i), out);
}

// The screen's shown controls form one layer; each panel waiting hidden under a canvas
// (a popup, the end screens) forms its own, since its backdrop covers the rest.
std::vector<Layer> layersOf(World& world)
{
    // The first layer exists from the start, so front() is valid even when no canvas is found.
    std::vector<Layer> layers(1, Layer{"shown", {}});
    world.forEachObject([&](GameObject& o) {
        const Canvas* canvas = o.getComponent<Canvas>();
        // Canvases placed in the world are no part of the screen's layout. One directly under
        // another canvas is skipped because the walk from its parent already covers its buttons,
        // which would otherwise be listed twice.
        if (!canvas || canvas->inWorld() || !o.activeInHierarchy() || (o.parent() && o.parent()->getComponent<Canvas>())) return;
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            const GameObject& child = o.child(i);
            if (child.activeSelf()) {
                gatherButtons(child, layers.front().buttons);
            } else {
                // Only direct children of a canvas become layers; something inactive deeper down
                // is left out by gatherButtons. A panel without buttons gives an empty layer,
                // which checks nothing.
                layers.push_back(Layer{child.name(), {}});
                gatherButtons(child, layers.back().buttons);
            }
        }
    });
    return layers;
}

class ScreenShapes : public ::testing::Test {
protected:
    // Expects `scene` to be loaded already; the argument is just for messages. On return
    // game.screen holds the last shape of the table, not the one it had before.
    void expectControlsFit(const std::string& scene)
    {
        for (const Shape& shape : shapes) {
            game.screen = shape.screen;
            // Asked for after the screen is set, since the canvas size and safe area depend on the
            // shape.
            const CanvasLayout layout = game.ui().layout();
            const CanvasRect screen{0.0f, 0.0f, layout.size.x, layout.size.y};
            for (const Layer& layer : layersOf(*game.world)) {
                for (std::size_t i = 0; i < layer.buttons.size(); ++i) {
                    const GameObject& a = *layer.buttons[i];
                    const CanvasRect r = game.ui().rectOf(a);
                    EXPECT_TRUE(inside(r, screen)) << scene << " at " << shape.name << ": " << describe(a) << " leaves the screen";
                    EXPECT_TRUE(inside(r, layout.safe)) << scene << " at " << shape.name << ": " << describe(a) << " leaves the safe area";
                    // Starting at i + 1 meets each pair once: three buttons give 0-1, 0-2 and 1-2.
                    for (std::size_t j = i + 1; j < layer.buttons.size(); ++j) {
                        const GameObject& b = *layer.buttons[j];
                        // A button nested in another lies on top of it on purpose.
                        if (isAncestor(a, b) || isAncestor(b, a)) continue;
                        EXPECT_FALSE(overlap(r, game.ui().rectOf(b)))
                            << scene << " at " << shape.name << ": " << describe(a) << " overlaps " << describe(b);
                    }
                }
            }
        }
    }

    GameHarness game;
};

TEST_F(ScreenShapes, EveryMenuButtonOfTheBuildStaysOnTheScreenInsideTheSafeAreaAndClearOfTheOthers)
{
    int menus = 0;
    for (const std::string& scene : game.content.buildList()) {
        // "Level013" has eight characters with a digit at index 5, while "Levels-Chapter-01" is
        // longer. The cast is needed because isdigit is undefined for negative char values.
        const bool level = scene.size() == 8 && scene.starts_with("Level") && std::isdigit(static_cast<unsigned char>(scene[5]));
        if (level) continue; // the levels share one base, met below
        ++menus;
        ASSERT_EQ(game.load(scene), "") << scene;
        game.step();
        expectControlsFit(scene);
    }
    // Guards against passing without having checked anything, should the build list shrink or the
    // level test above match too much.
    EXPECT_GE(menus, 4);
}

TEST_F(ScreenShapes, EveryLevelButtonAndPanelFitsAndTheTouchpadCoversTheLowerScreen)
{
    ASSERT_EQ(game.load("Level013"), "");
    game.step();
    expectControlsFit("Level013");
    // The screen still has the last shape from expectControlsFit; the tap lands because the
    // rectangle and the canvas point are both worked out for that shape.
    game.tap(game.canvasPoint(game.ui().rectOf(game.object("Canvas/DialogBox/Panel/StartButton")).center()));
    game.stepSeconds(1.6f); // the intro's panel slides away
    for (const Shape& shape : shapes) {
        game.screen = shape.screen;
        const CanvasRect safe = game.ui().safeArea();
        const CanvasRect pad = game.ui().rectOf(game.object("Canvas/Touchpad"));
        // The pad may reach past the safe area but must not fall short of it at the left, right or
        // bottom. Canvas y grows downwards, so its top must be at or above the middle: with a safe
        // area from 0 to 1000, at most 500.
        EXPECT_LE(pad.x, safe.x + 0.5f) << shape.name;
        EXPECT_GE(pad.right(), safe.right() - 0.5f) << shape.name;
        EXPECT_GE(pad.bottom(), safe.bottom() - 0.5f) << shape.name;
        EXPECT_LE(pad.y, safe.y + safe.height * 0.5f) << shape.name << ": the touchpad does not reach the middle of the screen";
        // A finger at the foot of the screen, beside the weapon bar, aims.
        const Vec2 foot = game.ui().canvasToViewport({safe.x + 10.0f, safe.bottom() - 10.0f});
        // The point is ten units in from the lower left corner of the safe area, turned into
        // viewport units for hitTest.
        EXPECT_EQ(game.ui().hitTest(foot).touch, game.object("Canvas/Touchpad").getComponent<Touchpad>()) << shape.name;
    }
}

// What the camera shows at 9:16 it shows at every shape, with more around it.
TEST_F(ScreenShapes, EveryEnemyOfEveryLevelStartsInsideThePicture)
{
    // Counts up from Level001 to the first missing number, so levels after a gap would not be
    // visited; the minimum below catches an early gap.
    int levels = 0;
    while (game.content.hasScene(levelScene(levels + 1))) ++levels;
    EXPECT_GE(levels, 25);
    for (int level = 1; level <= levels; ++level) {
        ASSERT_EQ(game.load(levelScene(level)), "");
        game.step();
        const Camera* camera = Camera::main(*game.world);
        ASSERT_NE(camera, nullptr);
        for (const Shape& shape : shapes) {
            game.screen = shape.screen;
            int enemies = 0;
            game.world->forEachObject([&](GameObject& o) {
                if (!o.getComponent<EnemyController>() || !o.activeInHierarchy()) return;
                ++enemies;
                // Two points stand for an enemy: its origin and a spot 1.5 units above it.
                for (const float height : {0.0f, 1.5f}) {
                    const Vec3 p = camera->worldToViewportPoint(o.transform().position() + Vec3(0.0f, height, 0.0f));
                    // The depth test is needed because a point behind the camera can still project
                    // to x and y between 0 and 1.
                    EXPECT_TRUE(p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f && p.z > camera->nearClip)
                        << levelScene(level) << " at " << shape.name << ": " << o.name() << " at height " << height << " projects to "
                        << p.x << ", " << p.y;
                }
            });
            // Without this, a level with no active enemy would pass unchecked.
            EXPECT_GT(enemies, 0) << levelScene(level);
        }
    }
}

// A map's numbers are labels over its 3D markers: at every shape each keeps its place
// beside its marker.
TEST_F(ScreenShapes, TheMapsNumbersStayBesideTheirMarkers)
{
    for (int chapter = 1; game.content.hasScene("Levels-Chapter-0" + std::to_string(chapter)); ++chapter) {
        const std::string map = "Levels-Chapter-0" + std::to_string(chapter);
        ASSERT_EQ(game.load(map), "") << map;
        game.step();
        const Camera* camera = Camera::main(*game.world);
        ASSERT_NE(camera, nullptr);
        // The vector from a marker's projected position to the centre of its number, in canvas
        // units. It depends on the current game.screen, so the shape must be set before each call.
        auto offset = [&](int n) {
            char number[32], marker[32];
            std::snprintf(number, sizeof number, "Canvas/Numbers/Number%02d", n);
            std::snprintf(marker, sizeof marker, "Levels/Level%03d", (chapter - 1) * 25 + n);
            // Labels count from 1 on every map while markers carry the game-wide level number:
            // chapter 2 with n = 3 pairs Number03 with Level028, from (2 - 1) * 25 + 3.
            const Vec3 at = camera->worldToViewportPoint(game.object(marker).transform().position());
            return game.ui().rectOf(game.object(number)).center() - game.ui().viewportToCanvas(Vec2(at));
        };
        std::vector<Vec2> designed;
        // The offsets at the first shape are taken as the intended ones; the other shapes are
        // measured against them, with up to two canvas units of drift allowed.
        game.screen = shapes[0].screen;
        for (int n = 1; n <= 25; ++n) designed.push_back(offset(n));
        for (const Shape& shape : shapes) {
            game.screen = shape.screen;
            for (int n = 1; n <= 25; ++n) {
                const Vec2 moved = offset(n) - designed[std::size_t(n - 1)];
                EXPECT_LT(glm::length(moved), 2.0f)
                    << map << " at " << shape.name << ": number " << n << " drifts from its marker by " << moved.x << ", " << moved.y;
            }
        }
        // Puts the reference shape back, so the next map does not load at the wide shape that ends
        // the table.
        game.screen = shapes[0].screen;
    }
}

} // namespace
} // namespace cd::test
