#pragma once

#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "core/PlayerUpgrades.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace cd::test {

// A position as scene JSON.
inline std::string vec(Vec3 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]"; }

// A still kinematic sphere tagged `tag`, solid or a trigger, that starts switched off.
inline std::string poke(const std::string& name, const std::string& tag, Vec3 at, bool trigger, float radius = 0.6f)
{
    return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + vec(at) +
           R"(, "components": [ { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
               { "type": "SphereCollider", "enabled": false, "isTrigger": )" +
           (trigger ? "true" : "false") + R"(, "radius": )" + std::to_string(radius) + " } ] }";
}

// An enemy tagged "Enemy" with its body, animator, coin drop, hit and freeze effects and
// health bar (children "Hit", "Frozen", "HealthBar/Fill", all hidden); `fields` adds
// EnemyController fields (JSON members, comma-separated).
inline std::string enemy(const std::string& name, Vec3 at, const std::string& fields)
{
    return R"({ "name": ")" + name + R"(", "tag": "Enemy", "position": )" + vec(at) +
           R"(, "components": [ { "type": "Animator", "controller": "Enemy" },
               { "type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0] },
               { "type": "CoinDrop", "howManyCoins": 6, "coin": "Coin" },
               { "type": "EnemyController", "hitExplosion": ")" + name + R"(/Hit", "freezeEffect": ")" + name +
           R"(/Frozen", "healthBar": ")" + name + R"(/HealthBar", "healthBarForeground": ")" + name + R"(/HealthBar/Fill", )" +
           fields + R"( } ],
             "children": [ { "name": "Hit", "active": false }, { "name": "Frozen", "active": false },
                           { "name": "HealthBar", "active": false,
                             "children": [ { "name": "Fill", "components": [ { "type": "Image" } ] } ] } ] })";
}

// Names each case of a table by its `name`.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& param) const
    {
        return param.param.name;
    }
};

// A small arena for the world's components: the objects they bind to by name (camera,
// level manager with the rank holder, player, sound manager with the sounds they play,
// aim point, ground) plus the objects a test adds. The level's core components are
// switched off, so their fields are the test's to set: what is checked here is how the
// world reads and changes them.
class WorldTest : public ::testing::Test {
protected:
    static constexpr const char* rig = R"(
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -12], "rotation": [20, 0, 0],
        "components": [ { "type": "Camera" } ] },
      { "name": "GameManager",
        "components": [ { "type": "GameManager", "enabled": false }, { "type": "PlayerUpgrades", "enabled": false } ] },
      { "name": "Player", "position": [0, 0, -4], "components": [ { "type": "PlayerController", "enabled": false } ] },
      { "name": "SoundManager", "components": [ { "type": "SoundManager", "sounds": [
          { "name": "FireAxe", "clip": "FireAxe" }, { "name": "FrostAxe", "clip": "FrostAxe" },
          { "name": "Hammer", "clip": "Hammer" },
          { "name": "EnemyHit02", "clip": "EnemyHit02" }, { "name": "EnemyHit03", "clip": "EnemyHit03" } ] } ] },
      { "name": "AimPosition", "position": [0, 1, 12] },
      { "name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] })";

    // Loads a level made of the rig and `objects` (more JSON objects, comma-separated).
    void loadLevel(const std::string& objects = "")
    {
        const std::string more = objects.empty() ? "" : ",\n" + objects;
        game.addScene("Level001", std::string(R"({"objects": [)") + rig + more + "]}");
        ASSERT_EQ(game.load("Level001"), "");
    }

    GameManager& manager() const { return game.component<GameManager>("GameManager"); }
    PlayerUpgrades& ranks() const { return game.component<PlayerUpgrades>("GameManager"); }
    PlayerController& player() const { return game.component<PlayerController>("Player"); }

    TemplateRef templateNamed(const std::string& name)
    {
        std::string error;
        auto found = game.content.findTemplate(name, error);
        EXPECT_TRUE(found) << error;
        return TemplateRef{found};
    }
    // A copy of a fixture template, as the player controller makes a thrown weapon.
    GameObject& spawn(const std::string& templateName, Vec3 at, Quat rotation = identityRotation)
    {
        return game.world->instantiate(templateNamed(templateName).original(), at, rotation);
    }
    // Objects of the scene with this name, removed ones left out.
    int countNamed(const std::string& name) const
    {
        int n = 0;
        game.world->forEachObject([&](GameObject& o) {
            if (o.name() == name && !o.isBeingRemoved()) ++n;
        });
        return n;
    }
    bool exists(const std::string& name) const { return countNamed(name) > 0; }

    // Switches on the collider of a "poke" object (see poke()), which touches what
    // stands there; switching it off and on again touches it anew. Two frames each way,
    // so that a physics step runs in between (a 60 Hz frame is shorter than one).
    void touchWith(const std::string& pokeName)
    {
        Collider* c = game.object(pokeName).getComponent<Collider>();
        c->setEnabled(false);
        game.step(2);
        c->setEnabled(true);
        game.step(2);
    }
    int plays(std::string_view clip) const { return game.audio->playCount(clip); }

    GameHarness game{COPPERDRAKE_TEST_FIXTURES "/world"};
};

} // namespace cd::test
