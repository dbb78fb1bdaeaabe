#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace cd {

class AimRig;
class BombController;
class ChestController;
class EnemyController;
class ExplosiveCrate;
class GameManager;
class GameObject;
class InputSystem;
class NewWeaponAnnouncer;
class PlayerController;
class PlayerUpgrades;
class PlayerWeapons;
class UiSystem;
class World;

// How a level the bot played ended.
struct LevelOutcome {
    bool finished = false;
    bool won = false;
    int stars = 0;
    int weaponsLeft = 0;
    bool died = false; // lost to a bomb or a foe that reached the player, not for want of weapons
};

// How well the bot plays. The expert aims true, acts at once and always takes the kind it
// judges best; a lower skill aims off by more the farther and the faster its target,
// waits before each decision, and now and then throws a plain axe instead.
struct BotSkill {
    float aimSpreadPerUnit = 0.0f;  // spread of the aim (one deviation, world units) per unit of distance
    float aimSpreadPerSpeed = 0.0f; // and per unit a second of the target's speed
    int reactionFrames = 0;         // frames from being free to throw to deciding
    float weakerKindChance = 0.0f;  // chance of an axe where another kind was chosen

    // "novice", "average" or "expert"; nothing for any other name.
    static std::optional<BotSkill> named(std::string_view name);
};

// Plays the loaded level with one finger, as a person would: it taps the intro's start
// control and any announcement's close control, taps the weapon bar to pick a kind, and
// aims by putting a finger on the touchpad and dragging until the aim point sits on its
// target, then lifts; the mace it swings only at an enemy within the strike's reach. It
// keeps area weapons and crates away from bombs. It reads the scene to decide (where enemies, bombs, crates and
// chests are, what is left in the bar) but never writes a game field: everything it
// does goes through the input system.
class AutoPlayer {
public:
    // `seed` drives only a lower skill's mistakes; the expert makes none.
    AutoPlayer(World& world, InputSystem& input, UiSystem& ui, BotSkill skill = {}, std::uint64_t seed = 0);

    // Decides this frame's touches; call before each World::step.
    void beforeFrame();
    const LevelOutcome& outcome() const { return outcome_; }

private:
    enum class Phase { Starting, Choosing, Selecting, Aiming, Releasing, Watching };

    struct Target {
        GameObject* object = nullptr;
        Vec3 point{0.0f};
        std::string weapon; // the kind to throw at it
        bool strike = false; // a melee strike: the point only gives the direction to face
    };
    // What the bot looks at in the scene, in hierarchy order, active or not; gathered
    // again only when objects or components came or went.
    enum class Watched : std::uint8_t { Nothing, Enemy, Crate, Chest, Bomb, Announcer };
    struct SceneView {
        std::uint64_t version = ~std::uint64_t(0);
        std::vector<GameObject*> tagged; // tagged "Enemy"
        std::vector<EnemyController*> enemies;
        std::vector<ExplosiveCrate*> crates;
        std::vector<ChestController*> chests;
        std::vector<BombController*> bombs;
        std::vector<NewWeaponAnnouncer*> announcers;
    };

    bool bindLevel();
    void refreshView();
    Watched watchedKind(const std::type_info& type);
    bool tapVisibleControls();
    void checkEnding();
    void choose();
    void aim();
    void watch();

    std::optional<Target> pickTarget();
    std::optional<Target> strikeInReach(const std::vector<EnemyController*>& alive) const;
    std::string weaponFor(GameObject& enemy, Vec3 point, int enemiesNear, int health) const;
    bool lineIsSafe(Vec3 to, const GameObject& target) const;
    bool bombWithin(Vec3 point, float reach) const;
    float blastReach(const ExplosiveCrate& crate) const;
    float strikeReach() const;
    Vec3 insideArena(Vec3 point) const;
    Vec3 predicted(GameObject& object, Vec3 point) const;
    void trackMotion();
    int count(const std::string& kind) const;
    int weaponsNeeded() const;
    Vec2 viewportCentre(const GameObject& uiObject) const;
    void tap(Vec2 at);
    void makeMistakes();
    float speedOf(const GameObject& object) const;

    World& world_;
    InputSystem& input_;
    UiSystem& ui_;
    BotSkill skill_;
    std::mt19937_64 mistakes_;
    Vec3 aimOffset_{0.0f}; // this throw's aiming error
    Ref<GameManager> manager_;
    Ref<PlayerWeapons> weapons_;
    Ref<GameObject> aimPoint_;
    Ref<GameObject> spawnPoint_;
    Ref<GameObject> pad_;
    Ref<PlayerController> player_;
    Ref<PlayerUpgrades> upgrades_;
    Ref<AimRig> rig_;
    Phase phase_ = Phase::Starting;
    LevelOutcome outcome_;
    std::optional<Target> target_;
    int phaseFrames_ = 0;
    Vec2 fingerAt_{0.0f};
    Vec2 fingerDownAt_{0.0f};
    Vec3 aimAtDown_{0.0f};
    Vec2 gain_{0.0f}; // world units of aim per canvas unit of drag, per axis
    bool pendingTap_ = false;
    std::map<const GameObject*, std::pair<Vec3, Vec3>> motion_; // last position, velocity
    SceneView view_;
    std::unordered_map<const std::type_info*, Watched> kinds_; // what each class met so far is to the bot
};

} // namespace cd
