#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "platform/packages/CameraShaker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/GameHarness.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace cd::test {
namespace {

// The levels with explosive crates, breakable props or chests: what they fling about.
constexpr int levelsWithPieces[] = {2, 3, 4, 5, 7, 9, 11, 12, 14, 16, 17, 20, 21, 22, 23, 25};

std::string levelName(int level)
{
    char name[16];
    std::snprintf(name, sizeof name, "Level%03d", level);
    return name;
}

bool isCoin(const GameObject& o) { return o.compareTag("Coin"); }
bool isFragment(const GameObject& o) { return o.parent() && o.parent()->name() == "fragments"; }

bool hasEnabledCollider(const GameObject& o)
{
    for (Collider* c : o.getComponents<Collider>())
        if (c->enabled()) return true;
    return false;
}

// What one coin or fragment did, from the frame it was first seen.
struct Piece {
    std::string name;
    int firstFrame = 0;
    bool coin = false;
    bool leftTheArena = false;
    float highest = -1e9f;
    float lastSpeed = 0.0f;
    float lastHeight = 0.0f;
};

// Every coin and fragment must stay on the level's ground (in its footprint, above its top)
// while it can still touch anything and fly no higher than a few metres; a few seconds
// after the level ends, every coin lies still on the ground.
class PiecesStayInTheArena : public ::testing::TestWithParam<int> {};

TEST_P(PiecesStayInTheArena, CoinsAndFragmentsComeToRestOnTheGround)
{
    GameHarness game;
    ASSERT_EQ(game.load(levelName(GetParam())), "");
    const GameObject& ground = game.object("Ground");
    const BoxCollider* box = ground.getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const Vec3 centre = ground.transform().position() + box->center();
    const Vec3 half = box->size() * 0.5f;
    const float top = centre.y + half.y;

    constexpr int frameRate = 60;
    constexpr int settleFrames = 5 * frameRate;
    std::map<std::uint64_t, Piece> pieces;
    AutoPlayer bot(*game.world, game.input(), game.ui());
    int frame = 0;
    int framesAfterEnd = 0;
    while (frame < 120 * frameRate && framesAfterEnd < settleFrames) {
        bot.beforeFrame();
        game.step();
        ++frame;
        if (bot.outcome().finished) ++framesAfterEnd;
        game.world->forEachObject([&](GameObject& o) {
            if (!isCoin(o) && !isFragment(o)) return;
            const Rigidbody* body = o.getComponent<Rigidbody>();
            if (!body || o.isBeingRemoved() || !hasEnabledCollider(o)) return;
            auto [it, added] = pieces.try_emplace(o.creationOrder());
            Piece& piece = it->second;
            if (added) piece = Piece{o.name(), frame, isCoin(o)};
            const Vec3 at = o.transform().position();
            const bool inside = std::abs(at.x - centre.x) <= half.x && std::abs(at.z - centre.z) <= half.z && at.y > top - 0.5f;
            piece.leftTheArena = piece.leftTheArena || !inside;
            piece.highest = std::max(piece.highest, at.y - top);
            piece.lastSpeed = glm::length(body->velocity());
            piece.lastHeight = at.y - top;
        });
    }
    EXPECT_TRUE(bot.outcome().finished);
    for (const auto& [order, piece] : pieces) {
        SCOPED_TRACE(piece.name + " first seen at frame " + std::to_string(piece.firstFrame));
        EXPECT_FALSE(piece.leftTheArena);
        EXPECT_LT(piece.highest, 5.0f);
        if (piece.coin) {
            EXPECT_LT(piece.lastSpeed, 0.3f);
            EXPECT_LT(piece.lastHeight, 0.5f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Content, PiecesStayInTheArena, ::testing::ValuesIn(levelsWithPieces),
                         [](const auto& level) { return levelName(level.param); });

// Level020's tall foe stands far back, so his health bar sits just under the top bar; the
// camera shakes of the powder keg's blast must never push it up under the bar's pills.
TEST(ShakenView, ATallFoesHealthBarStaysBelowTheTopBarThroughTheBlast)
{
    GameHarness game;
    ASSERT_EQ(game.load("Level020"), "");
    const auto& topBar = game.component<RectTransform>("Canvas/TopBar");
    const float topBarBottom = (-topBar.anchoredPosition.y + topBar.sizeDelta.y) / UiSystem::referenceSize.y;
    const GameObject& bar = game.object("BoneLord/HealthBar");
    const float halfHeight = 0.5f * bar.getComponent<RectTransform>()->sizeDelta.y * bar.transform().lossyScale().y;

    AutoPlayer bot(*game.world, game.input(), game.ui());
    float highest = 1.0f;
    bool shaken = false;
    for (int frame = 0; frame < 120 * 60 && !bot.outcome().finished; ++frame) {
        bot.beforeFrame();
        game.step();
        const Camera* camera = Camera::main(*game.world);
        ASSERT_NE(camera, nullptr);
        shaken = shaken || CameraShaker::onMainCamera(*game.world)->activeShakes() > 0;
        if (!bar.activeInHierarchy()) continue;
        const Vec3 top = bar.transform().position() + Vec3(0.0f, halfHeight, 0.0f);
        highest = std::min(highest, camera->worldToViewportPoint(top).y);
    }
    EXPECT_TRUE(shaken);
    EXPECT_GT(highest, topBarBottom);
}

// The fire axe's flames burn what walks into them but are no wall: an axe thrown through
// them still hits the goblin behind.
TEST(FireAxeFlames, AWeaponThrownThroughTheFlamesHitsWhatIsBehind)
{
    GameHarness game;
    game.addScene("Level042", R"({"include": "LevelBase", "objects": [
        {"template": "MeadowGround", "name": "Ground"},
        {"template": "FireAxeImpact", "name": "Flames", "position": [0, 0.6, 6]},
        {"template": "Goblin", "name": "Behind", "position": [0, 0, 10], "rotation": [0, 180, 0]},
        {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "PlayerWeapons", "axe": 3}]}]})");
    ASSERT_EQ(game.load("Level042"), "");
    game.step();
    game.object("AimPosition").transform().setPosition({0.0f, 1.0f, 10.0f});
    std::string error;
    const TemplateRef axe{game.content.findTemplate("Axe", error)};
    ASSERT_TRUE(axe) << error;
    game.world->instantiate(axe.original(), {0.0f, 1.0f, 2.0f}, identityRotation);
    game.stepSeconds(1.0f);
    EXPECT_TRUE(game.component<EnemyController>("Behind").isDead);
}

} // namespace
} // namespace cd::test
