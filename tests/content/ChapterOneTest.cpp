#include "core/GameManager.h"
#include "core/PlayerWeapons.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace cd::test {
namespace {

std::string levelScene(int level)
{
    char name[16];
    std::snprintf(name, sizeof name, "Level%03d", level);
    return name;
}

// Throws a win needs without any trick: one per hit point, but a fire axe fells a
// tough enemy (up to eleven points) at once.
int throwsNeeded(std::vector<int> health, int fireAxes)
{
    std::sort(health.begin(), health.end(), std::greater<>());
    int needed = 0;
    for (int points : health) {
        if (fireAxes > 0 && points >= 3) {
            --fireAxes;
            needed += 1 + std::max(0, points - (EnemyController::fireDamage + 1));
        } else {
            needed += points;
        }
    }
    return needed;
}

class ChapterOneLevel : public ::testing::TestWithParam<int> {
protected:
    GameHarness game;
};

TEST_P(ChapterOneLevel, LoadsQuietlyKnowsItsNumberAndHandsOutEnoughWeaponsToWin)
{
    const int level = GetParam();
    ASSERT_EQ(game.load(levelScene(level)), "");
    game.step();
    const auto& manager = game.component<GameManager>("GameManager");
    const auto& weapons = game.component<PlayerWeapons>("GameManager");
    EXPECT_EQ(manager.numberOfLevel, level);
    EXPECT_GT(manager.numberOfEnemies, 0);
    EXPECT_TRUE(manager.gameOnHold); // the intro holds the level until its start control

    std::vector<int> health;
    game.world->forEachObject([&](GameObject& o) {
        if (auto* enemy = o.getComponent<EnemyController>(); enemy && o.activeInHierarchy()) health.push_back(enemy->health);
    });
    EXPECT_EQ(int(health.size()), manager.numberOfEnemies);
    EXPECT_GE(manager.numberOfWeapons, throwsNeeded(health, weapons.fireAxe));
    // Two stars ask for less than three, and three cannot ask for every weapon.
    EXPECT_GE(manager.twoStars, 1);
    EXPECT_LE(manager.twoStars, manager.threeStars);
    EXPECT_LT(manager.threeStars, manager.numberOfWeapons);

    game.stepSeconds(1.0f);
    EXPECT_EQ(game.complaints(), std::vector<std::string>{});
}

// A far, tall enemy's bar can climb under the top bar, where the player cannot read it.
// A nearer bar sits lower in the picture, so a chaser's bar is highest where it starts.
TEST_P(ChapterOneLevel, EveryHealthBarStartsInThePictureBelowTheTopBar)
{
    ASSERT_EQ(game.load(levelScene(GetParam())), "");
    game.step();
    const Camera* camera = Camera::main(*game.world);
    ASSERT_NE(camera, nullptr);
    const Vec3 cameraUp = camera->transform().up();
    const CanvasRect topBar = game.ui().rectOf(game.object("Canvas/TopBar"));
    const float topBarBottom = game.ui().canvasToViewport({0.0f, topBar.bottom()}).y;

    game.world->forEachObject([&](GameObject& o) {
        const auto* enemy = o.getComponent<EnemyController>();
        if (!enemy || !o.activeInHierarchy() || !enemy->healthBar || !enemy->healthBar->activeInHierarchy()) return;
        const GameObject& bar = *enemy->healthBar;
        const float halfHeight = bar.getComponent<RectTransform>()->sizeDelta.y * bar.transform().lossyScale().y * 0.5f;
        const Vec3 centre = bar.transform().position();
        const Vec3 top = camera->worldToViewportPoint(centre + cameraUp * halfHeight);
        const Vec3 bottom = camera->worldToViewportPoint(centre - cameraUp * halfHeight);
        EXPECT_GT(top.y, topBarBottom) << o.name() << "'s health bar starts under the top bar";
        EXPECT_LT(bottom.y, 1.0f) << o.name() << "'s health bar starts below the picture";
        EXPECT_GT(top.z, camera->nearClip) << o.name() << "'s health bar starts behind the camera";
    });
}

INSTANTIATE_TEST_SUITE_P(Content, ChapterOneLevel, ::testing::Range(1, 26),
                         [](const ::testing::TestParamInfo<int>& p) { return levelScene(p.param); });

// The level that first hands out a kind, and the key of its announcement.
struct Introduction {
    int PlayerWeapons::*stock;
    int level;
    const char* key;
};

const Introduction introductions[] = {
    {&PlayerWeapons::hammer, 3, "AnnouncedHammer"}, {&PlayerWeapons::frostAxe, 6, "AnnouncedFrostAxe"},
    {&PlayerWeapons::fireAxe, 9, "AnnouncedFireAxe"}, {&PlayerWeapons::shield, 12, "AnnouncedShield"},
    {&PlayerWeapons::sword, 15, "AnnouncedSword"},   {&PlayerWeapons::meleeWeapon, 18, "AnnouncedMace"},
};

class ChapterOneAnnouncements : public ::testing::Test {
protected:
    void press(std::string_view path) { game.tap(game.canvasPoint(game.ui().rectOf(game.object(path)).center())); }
    bool shown(std::string_view path) const
    {
        try {
            return game.shown(path);
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    GameManager& manager() const { return game.component<GameManager>("GameManager"); }

    GameHarness game;
};

// Played in order on one store: a kind turns up first in the level that announces it;
// its panel holds the level over the intro, closing it leads back to the intro, which
// still holds the level until its start; the next visit shows no panel.
TEST_F(ChapterOneAnnouncements, EachKindIsAnnouncedOnceInTheLevelThatFirstHandsItOut)
{
    for (int level = 1; level <= 25; ++level) {
        SCOPED_TRACE(levelScene(level));
        ASSERT_EQ(game.load(levelScene(level)), "");
        game.step();
        const auto& weapons = game.component<PlayerWeapons>("GameManager");
        const Introduction* introduced = nullptr;
        for (const Introduction& kind : introductions) {
            if (level < kind.level) {
                EXPECT_EQ(weapons.*kind.stock, 0) << kind.key;
            }
            if (level == kind.level) introduced = &kind;
        }
        if (!introduced) {
            EXPECT_FALSE(shown("Canvas/NewWeapon"));
            continue;
        }
        EXPECT_GT(weapons.*introduced->stock, 0);
        EXPECT_TRUE(shown("Canvas/NewWeapon"));
        EXPECT_EQ(game.read(introduced->key), 1);
        press("Canvas/NewWeapon/Panel/OkButton");
        EXPECT_FALSE(shown("Canvas/NewWeapon"));
        EXPECT_TRUE(shown("Canvas/DialogBox"));
        EXPECT_TRUE(manager().gameOnHold);
        press("Canvas/DialogBox/Panel/StartButton");
        EXPECT_FALSE(manager().gameOnHold);

        ASSERT_EQ(game.load(levelScene(level)), "");
        game.step(2);
        EXPECT_FALSE(shown("Canvas/NewWeapon")) << "a second visit";
        EXPECT_TRUE(manager().gameOnHold);
    }
    EXPECT_EQ(game.complaints(), std::vector<std::string>{});
}

} // namespace
} // namespace cd::test
