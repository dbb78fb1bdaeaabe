#include "platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace cd::physicstest {
namespace {

using ::testing::ElementsAre;

// A thrown weapon, 0.3 x 0.1 x 0.6, at 26 units/s along +Z toward a 0.2-thick board whose
// near face is at z = 0. At 0.52 units a step it would skip the board in one step when
// thrown flat, its 0.1 side first.
struct ThrowCase {
    const char* name;
    Vec3 turn; // Euler degrees of the weapon
    float start; // z of its centre at the throw; varies where the steps fall
};

class PhysicsFastBodies : public PhysicsTest, public ::testing::WithParamInterface<ThrowCase> {
protected:
    void board()
    {
        GameObject& b = object("Board", {0.0f, 0.0f, 0.1f});
        b.setTag("Board");
        addBox(b, {4.0f, 4.0f, 0.2f});
        listen(b);
    }
    GameObject& weapon(Vec3 turn, float start)
    {
        GameObject& w = object("Axe", {0.0f, 0.0f, start});
        w.transform().setLocalEulerAngles(turn);
        addBox(w, {0.3f, 0.1f, 0.6f});
        addBody(w, 1.5f, false).setVelocity({0.0f, 0.0f, 26.0f});
        listen(w);
        return w;
    }
};

TEST_P(PhysicsFastBodies, AThinFastWeaponHitsAThinBoardInsteadOfPassingThrough)
{
    board();
    GameObject& w = weapon(GetParam().turn, GetParam().start);
    steps(40);
    EXPECT_LT(w.transform().position().z, 0.0f) << "stays on the near side";
    EXPECT_THAT(lines(), ElementsAre("Board contact Axe", "Axe contact Board"));
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsFastBodies,
                         ::testing::Values(ThrowCase{"FlatFirst", {90, 0, 0}, -3.0f}, ThrowCase{"FlatFirstLater", {90, 0, 0}, -3.17f},
                                           ThrowCase{"FlatFirstLatest", {90, 0, 0}, -3.35f}, ThrowCase{"EdgeFirst", {0, 90, 0}, -3.0f},
                                           ThrowCase{"EdgeFirstLater", {0, 90, 0}, -3.29f}, ThrowCase{"TipFirst", {0, 0, 0}, -3.0f},
                                           ThrowCase{"TipFirstLater", {0, 0, 0}, -3.41f}, ThrowCase{"Tumbled", {30, 45, 20}, -3.1f}),
                         CaseName());

TEST_F(PhysicsFastBodies, AFastCoinHitsAThinBoardInsteadOfPassingThrough)
{
    board();
    for (const Vec3 turn : {Vec3(90, 0, 0), Vec3(0, 0, 0), Vec3(40, 30, 10)}) { // face first, rim first, tumbled
        GameObject& coin = object("Coin", {0.0f, 0.0f, -3.0f});
        coin.transform().setLocalScale({0.3f, 0.025f, 0.3f});
        coin.transform().setLocalEulerAngles(turn);
        auto& mesh = coin.addComponent<MeshCollider>();
        mesh.setMesh("cylinder");
        mesh.setConvex(true);
        addBody(coin, 0.1f, false).setVelocity({0.0f, 0.0f, 26.0f});
        steps(20);
        EXPECT_LT(coin.transform().position().z, 0.0f) << "turned " << turn.x << " " << turn.y << " " << turn.z;
        world.destroy(coin);
        steps(1);
    }
}

TEST_F(PhysicsFastBodies, AContactCarriesTheSpeedOfTheImpact)
{
    GameObject& b = object("Block", {0.0f, 0.0f, 3.0f});
    addBox(b, Vec3(2.0f));
    listen(b);
    GameObject& ball = object("Ball", {0.0f, 0.0f, -3.0f});
    addSphere(ball, 0.25f);
    addBody(ball).setVelocity({0.0f, 0.0f, 26.0f}); // with gravity: it still meets the block at about 26
    listen(ball);
    steps(30);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0].speed, 26.0f, 0.3f);
    EXPECT_EQ(heard[0].speed, heard[1].speed);
}

} // namespace
} // namespace cd::physicstest
