#include "app/AutoPlayer.h"

#include "core/AimRig.h"
#include "core/GameManager.h"
#include "core/NewWeaponAnnouncer.h"
#include "core/PlayerController.h"
#include "core/PlayerUpgrades.h"
#include "core/PlayerWeapons.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Touchpad.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "world/BombController.h"
#include "world/ChestController.h"
#include "world/EnemyController.h"
#include "world/ExplosiveCrate.h"
#include "world/ThrownFlight.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace cd {

namespace {

constexpr float launchSpeed = 26.0f;
constexpr float aimTolerance = 0.12f;   // world units between the aim point and the target
constexpr int maxAimFrames = 45;
constexpr int watchFrames = 50;         // a weapon crosses any arena in well under this
constexpr Vec2 probe{80.0f, -80.0f};    // the first drag, in canvas units, to learn the rig
constexpr float bombBody = 0.6f;        // a bomb's own size, beyond what reaches its centre
constexpr float enemyBody = 0.3f;       // an enemy's, likewise
constexpr float weaponReach = 0.6f;     // how far a spinning weapon sweeps around its flight line
constexpr float fireReach = 1.0f;       // the fire axe's burning patch
constexpr float strikeLead = 0.35f;     // seconds from deciding on a strike to its hitting frames

bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Closest distance from `p` to the segment a..b.
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b)
{
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// The middle of an enemy's body: its capsule's centre in the world, or its position.
Vec3 bodyCentre(const EnemyController& enemy)
{
    const GameObject& object = enemy.gameObject();
    if (const auto* capsule = object.getComponent<CapsuleCollider>()) return object.transform().transformPoint(capsule->center());
    return object.transform().position();
}

// How far an enemy's body reaches out from its middle.
float bodyRadius(const EnemyController& enemy)
{
    const GameObject& object = enemy.gameObject();
    const auto* capsule = object.getComponent<CapsuleCollider>();
    if (!capsule) return enemyBody;
    const Vec3 scale = object.transform().lossyScale();
    return capsule->radius() * std::max(scale.x, scale.z);
}

} // namespace

std::optional<BotSkill> BotSkill::named(std::string_view name)
{
    // Tuned so that the novice misses a far runner more often than not, and the average
    // player mostly hits what stands still.
    if (name == "novice") return BotSkill{0.055f, 0.25f, 40, 0.35f};
    if (name == "average") return BotSkill{0.03f, 0.14f, 20, 0.15f};
    if (name == "expert") return BotSkill{};
    return std::nullopt;
}

AutoPlayer::AutoPlayer(World& world, InputSystem& input, UiSystem& ui, BotSkill skill, std::uint64_t seed)
    : world_(world), input_(input), ui_(ui), skill_(skill), mistakes_(seed)
{
}

bool AutoPlayer::bindLevel()
{
    if (manager_) return true;
    GameObject* managerObject = world_.find("GameManager");
    if (!managerObject) return false;
    manager_ = managerObject->getComponent<GameManager>();
    weapons_ = managerObject->getComponent<PlayerWeapons>();
    aimPoint_ = world_.find("AimPosition");
    upgrades_ = managerObject->getComponent<PlayerUpgrades>();
    if (GameObject* player = world_.find("Player")) player_ = player->getComponent<PlayerController>();
    if (player_) spawnPoint_ = player_->weaponSpawnPosition.get();
    if (GameObject* touchpad = world_.find("Touchpad")) pad_ = touchpad;
    world_.forEachObject([&](GameObject& o) {
        if (!rig_) rig_ = o.getComponent<AimRig>();
    });
    return manager_ && weapons_ && aimPoint_ && spawnPoint_ && pad_;
}

// Every object of the scene is visited only here, and only after objects or components
// came or went.
void AutoPlayer::refreshView()
{
    if (view_.version == world_.hierarchyVersion()) return;
    view_ = SceneView{};
    view_.version = world_.hierarchyVersion();
    // The first of each kind on an object, as getComponent would find it.
    const auto add = [](auto& list, Component* c) {
        using T = std::remove_pointer_t<typename std::remove_reference_t<decltype(list)>::value_type>;
        if (list.empty() || &list.back()->gameObject() != &c->gameObject()) list.push_back(static_cast<T*>(c));
    };
    world_.forEachObject([&](GameObject& o) {
        if (o.isBeingRemoved()) return;
        if (o.compareTag("Enemy")) view_.tagged.push_back(&o);
        for (const auto& owned : o.components()) {
            Component* c = owned.get();
            switch (watchedKind(typeid(*c))) {
            case Watched::Nothing: break;
            case Watched::Enemy: add(view_.enemies, c); break;
            case Watched::Crate: add(view_.crates, c); break;
            case Watched::Chest: add(view_.chests, c); break;
            case Watched::Bomb: add(view_.bombs, c); break;
            case Watched::Announcer: add(view_.announcers, c); break;
            }
        }
    });
    std::erase_if(motion_, [&](const auto& entry) {
        return std::find(view_.tagged.begin(), view_.tagged.end(), entry.first) == view_.tagged.end();
    });
}

// By exact class, looked up once per class: a cast per component and kind would cost more
// than the rest of the bot's frame.
AutoPlayer::Watched AutoPlayer::watchedKind(const std::type_info& type)
{
    auto [it, added] = kinds_.try_emplace(&type, Watched::Nothing);
    if (!added) return it->second;
    const std::pair<const std::type_info&, Watched> watched[] = {{typeid(EnemyController), Watched::Enemy},
                                                                  {typeid(ExplosiveCrate), Watched::Crate},
                                                                  {typeid(ChestController), Watched::Chest},
                                                                  {typeid(BombController), Watched::Bomb},
                                                                  {typeid(NewWeaponAnnouncer), Watched::Announcer}};
    for (const auto& [t, kind] : watched)
        if (type == t) it->second = kind;
    return it->second;
}

void AutoPlayer::beforeFrame()
{
    if (outcome_.finished || !bindLevel()) return;
    // Nothing to see before the level's first frame has started it.
    if (manager_->nameOfLevel.empty()) return;
    refreshView();
    trackMotion();
    checkEnding();
    if (outcome_.finished) return;
    ++phaseFrames_;
    switch (phase_) {
    case Phase::Starting:
        if (!tapVisibleControls() && !manager_->gameOnHold) {
            phase_ = Phase::Choosing;
            phaseFrames_ = 0;
        }
        break;
    case Phase::Choosing: choose(); break;
    case Phase::Selecting:
        if (target_ && weapons_->WeaponOnUse == target_->weapon) {
            phase_ = Phase::Aiming;
            phaseFrames_ = 0;
        } else if (phaseFrames_ > 10) {
            phase_ = Phase::Choosing; // the tap did not take: choose again
        }
        break;
    case Phase::Aiming: aim(); break;
    case Phase::Releasing:
        input_.touchUp(fingerAt_);
        phase_ = Phase::Watching;
        phaseFrames_ = 0;
        break;
    case Phase::Watching: watch(); break;
    }
}

// Any open announcement's close control and the intro's start control, whichever a
// finger can reach: a panel drawn over another takes the press.
bool AutoPlayer::tapVisibleControls()
{
    if (pendingTap_) {
        pendingTap_ = false;
        return true;
    }
    std::vector<GameObject*> panels;
    for (NewWeaponAnnouncer* announcer : view_.announcers)
        if (announcer->gameObject().activeInHierarchy()) panels.push_back(&announcer->gameObject());
    if (GameObject* dialog = world_.find("DialogBox")) panels.push_back(dialog);
    for (GameObject* panel : panels) {
        auto* button = panel->getComponentInChildren<Button>();
        if (!button || !button->interactable) continue;
        const Vec2 at = viewportCentre(button->gameObject());
        const UiHit hit = ui_.hitTest(at);
        if (!hit.object || !(hit.object == &button->gameObject() || hit.object->isDescendantOf(button->gameObject()))) continue;
        tap(at);
        return true;
    }
    return false;
}

void AutoPlayer::checkEnding()
{
    GameManager& m = *manager_;
    if (!m.isEndingUIShowed) return;
    if (shown(m.levelCompletedUI)) {
        outcome_ = {true, true, m.levelCompletedWithXStars, m.numberOfWeapons};
    } else if (shown(m.levelFailedUI) || shown(m.playerDiedUI)) {
        outcome_ = {true, false, 0, m.numberOfWeapons, shown(m.playerDiedUI)};
    }
    // A second-chance offer: the bot has no video to watch; it waits for the offer to run out.
}

void AutoPlayer::choose()
{
    if (manager_->numberOfWeapons <= 0) return; // the level manager decides the rest
    if (phaseFrames_ <= skill_.reactionFrames) return;
    target_ = pickTarget();
    // Between throws it lets the last one settle, unless an enemy is close enough to strike.
    if (manager_->weaponRecentlyUsed && phaseFrames_ < watchFrames && !(target_ && target_->strike)) return;
    if (!target_ || target_->weapon.empty()) return;
    makeMistakes();
    if (weapons_->WeaponOnUse != target_->weapon) {
        GameObject* button = nullptr;
        // The kinds' buttons, as the inventory names them.
        const std::pair<const char*, Ref<GameObject> PlayerWeapons::*> buttons[] = {
            {"Axe", &PlayerWeapons::axeButton},           {"Hammer", &PlayerWeapons::hammerButton},
            {"Sword", &PlayerWeapons::swordButton},       {"FrostAxe", &PlayerWeapons::frostAxeButton},
            {"FireAxe", &PlayerWeapons::fireAxeButton},   {"Shield", &PlayerWeapons::shieldButton},
            {"MeleeWeapon", &PlayerWeapons::meleeWeaponButton}};
        for (const auto& [kind, member] : buttons)
            if (target_->weapon == kind) button = ((*weapons_).*member).get();
        if (!button || !button->activeInHierarchy()) {
            target_->weapon = weapons_->WeaponOnUse;
        } else {
            tap(viewportCentre(*button));
            phase_ = Phase::Selecting;
            phaseFrames_ = 0;
            return;
        }
    }
    phase_ = Phase::Aiming;
    phaseFrames_ = 0;
}

void AutoPlayer::aim()
{
    const CanvasRect padRect = ui_.rectOf(*pad_);
    const Vec3 aimNow = aimPoint_->transform().position();
    if (phaseFrames_ == 1) {
        fingerDownAt_ = {padRect.x + padRect.width * 0.5f, padRect.y + padRect.height * 0.5f};
        fingerAt_ = ui_.canvasToViewport(fingerDownAt_);
        input_.touchDown(fingerAt_);
        return;
    }
    if (phaseFrames_ == 2) {
        aimAtDown_ = aimNow;
        fingerAt_ = ui_.canvasToViewport(fingerDownAt_ + probe);
        input_.touchMove(fingerAt_);
        return;
    }
    if (phaseFrames_ == 3 && gain_ == Vec2(0.0f)) {
        const Vec3 moved = aimNow - aimAtDown_;
        gain_ = {std::abs(moved.x) > 1e-3f ? moved.x / probe.x : 0.02f, std::abs(moved.z) > 1e-3f ? moved.z / probe.y : -0.02f};
    }
    // Where the rig lets the aim go: a target beyond the arena's edge is aimed at from the edge.
    const Vec3 want = insideArena((target_->strike ? target_->point : predicted(*target_->object, target_->point)) + aimOffset_);
    const Vec3 error = flat(want - aimNow);
    if (glm::length(error) < aimTolerance || phaseFrames_ > maxAimFrames) {
        phase_ = Phase::Releasing;
        return;
    }
    // Where the finger goes for the aim to sit on the target, from the drag so far.
    const Vec2 dragNow = ui_.viewportToCanvas(fingerAt_) - fingerDownAt_;
    const Vec2 dragWanted = dragNow + Vec2(error.x / gain_.x, error.z / gain_.y);
    const Vec2 canvas = ui_.canvasSize();
    const Vec2 finger = glm::clamp(fingerDownAt_ + dragWanted, Vec2(1.0f), canvas - Vec2(1.0f));
    fingerAt_ = ui_.canvasToViewport(finger);
    input_.touchMove(fingerAt_);
}

// A lower skill's errors for the throw just decided: the kind, then the aim.
void AutoPlayer::makeMistakes()
{
    aimOffset_ = Vec3(0.0f);
    if (skill_.weakerKindChance > 0.0f && target_->weapon != "Axe" && !target_->strike && count("Axe") > 0 &&
        std::uniform_real_distribution<float>(0.0f, 1.0f)(mistakes_) < skill_.weakerKindChance)
        target_->weapon = "Axe";
    const float distance = glm::length(flat(target_->point - spawnPoint_->transform().position()));
    const float spread = skill_.aimSpreadPerUnit * distance + skill_.aimSpreadPerSpeed * speedOf(*target_->object);
    if (spread <= 0.0f || target_->strike) return;
    std::normal_distribution<float> off(0.0f, spread);
    aimOffset_ = {off(mistakes_), 0.0f, off(mistakes_)};
}

float AutoPlayer::speedOf(const GameObject& object) const
{
    const auto it = motion_.find(&object);
    return it == motion_.end() ? 0.0f : glm::length(flat(it->second.second));
}

void AutoPlayer::watch()
{
    // Give the weapon time to land and what it hit time to react before choosing again.
    const bool flightOver = phaseFrames_ >= watchFrames || manager_->numberOfWeapons <= 0;
    if (!flightOver) return;
    phase_ = Phase::Choosing;
    phaseFrames_ = 0;
}

std::optional<AutoPlayer::Target> AutoPlayer::pickTarget()
{
    std::vector<EnemyController*> alive;
    for (EnemyController* enemy : view_.enemies) {
        const GameObject& o = enemy->gameObject();
        if (o.activeInHierarchy() && o.compareTag("Enemy") && !enemy->isDead) alive.push_back(enemy);
    }
    if (alive.empty()) return std::nullopt;
    if (auto strike = strikeInReach(alive)) return strike;
    if (manager_->numberOfWeapons <= count("MeleeWeapon")) return std::nullopt; // only strikes left: wait for one to come near
    const int spare = manager_->numberOfWeapons - weaponsNeeded();
    const std::string plain = count("Axe") > 0 ? "Axe" : weapons_->WeaponOnUse;

    // A crate is worth an axe when its blast takes more than one throw's worth of hit
    // points (two goblins, or one brute), unless it also reaches a bomb.
    ExplosiveCrate* bestCrate = nullptr;
    int bestCrateWorth = 1;
    for (ExplosiveCrate* crate : view_.crates) {
        const GameObject& o = crate->gameObject();
        if (!o.activeInHierarchy() || !crate->boxCollider || !crate->boxCollider->enabled()) continue;
        const float reach = blastReach(*crate);
        if (bombWithin(o.transform().position(), reach)) continue;
        int worth = 0;
        for (EnemyController* e : alive)
            if (glm::length(flat(e->gameObject().transform().position() - o.transform().position())) < reach + bodyRadius(*e))
                worth += std::min(e->health, EnemyController::fireDamage + 1);
        if (worth > bestCrateWorth && lineIsSafe(o.transform().position(), o)) {
            bestCrate = crate;
            bestCrateWorth = worth;
        }
    }
    if (bestCrate) return Target{&bestCrate->gameObject(), bestCrate->gameObject().transform().position(), plain};

    // A chest, when a weapon can be spared without costing a star.
    if (spare > manager_->threeStars) {
        ChestController* chest = nullptr;
        for (ChestController* c : view_.chests) {
            const GameObject& o = c->gameObject();
            if (o.activeInHierarchy() && !c->chestOpened && lineIsSafe(o.transform().position(), o)) chest = c;
        }
        if (chest) return Target{&chest->gameObject(), chest->gameObject().transform().position(), plain};
    }

    // The most dangerous reachable enemy first: chasers, then the nearest.
    const Vec3 from = spawnPoint_->transform().position();
    std::sort(alive.begin(), alive.end(), [&](EnemyController* a, EnemyController* b) {
        if (a->runsToPlayer != b->runsToPlayer) return a->runsToPlayer;
        return glm::length(bodyCentre(*a) - from) < glm::length(bodyCentre(*b) - from);
    });
    for (EnemyController* enemy : alive) {
        const Vec3 point = bodyCentre(*enemy);
        if (!lineIsSafe(point, enemy->gameObject())) continue;
        int near = 0;
        for (EnemyController* other : alive)
            if (glm::length(bodyCentre(*other) - point) < 1.8f) ++near;
        std::string weapon = weaponFor(enemy->gameObject(), point, near, enemy->health);
        if (!weapon.empty()) return Target{&enemy->gameObject(), point, weapon};
    }
    // Nothing is safe: throw at the most dangerous enemy anyway rather than stall.
    EnemyController* any = alive.front();
    for (const char* kind : {"Axe", "Sword", "Shield", "FrostAxe", "Hammer", "FireAxe"})
        if (count(kind) > 0) return Target{&any->gameObject(), bodyCentre(*any), kind};
    return std::nullopt;
}

// A melee strike at the nearest enemy that will stand within the strike's reach when it lands.
std::optional<AutoPlayer::Target> AutoPlayer::strikeInReach(const std::vector<EnemyController*>& alive) const
{
    if (count("MeleeWeapon") <= 0 || !player_) return std::nullopt;
    const Vec3 at = player_->transform().position();
    const float reach = strikeReach();
    EnemyController* nearest = nullptr;
    Vec3 nearestAt{0.0f};
    for (EnemyController* enemy : alive) {
        Vec3 then = bodyCentre(*enemy);
        if (auto it = motion_.find(&enemy->gameObject()); it != motion_.end()) then += it->second.second * strikeLead;
        if (glm::length(flat(then - at)) > reach) continue;
        if (!nearest || glm::length(flat(then - at)) < glm::length(flat(nearestAt - at))) {
            nearest = enemy;
            nearestAt = then;
        }
    }
    if (!nearest) return std::nullopt;
    Vec3 direction = flat(nearestAt - at);
    if (glm::length(direction) < 1e-3f) direction = {0.0f, 0.0f, 1.0f};
    direction = glm::normalize(direction);
    // Any point along that direction turns the character to it; take one the aim can reach.
    const float along = direction.z > 0.2f && rig_ ? std::max(4.0f, (rig_->arenaMin.y + 0.5f - at.z) / direction.z) : 4.0f;
    return Target{&nearest->gameObject(), at + direction * along, "MeleeWeapon", true};
}

std::string AutoPlayer::weaponFor(GameObject& enemy, Vec3 point, int enemiesNear, int health) const
{
    const auto* controller = enemy.getComponent<EnemyController>();
    const bool moving = controller && controller->patrolling && controller->speed > 0.01f;
    const float hammerReach = volumeRadiusAtRank(upgrades_ ? upgrades_->HammerRadiusRank : 0);
    const float frostReach = volumeRadiusAtRank(upgrades_ ? upgrades_->FrostAxeRadiusRank : 0);
    // What a kind sets off around where it lands, or flying on past the enemy (the sword).
    auto safe = [&](const std::string& kind) {
        if (kind == "Hammer") return !bombWithin(point, hammerReach);
        if (kind == "FrostAxe") return !bombWithin(point, frostReach);
        if (kind == "FireAxe") return !bombWithin(point, fireReach);
        if (kind == "Sword") {
            const Vec3 from = spawnPoint_->transform().position();
            return lineIsSafe(point + glm::normalize(point - from) * 8.0f, enemy);
        }
        return true;
    };
    auto usable = [&](const char* kind) { return count(kind) > 0 && safe(kind); };
    if (enemiesNear >= 2 && usable("Hammer")) return "Hammer";
    if (health >= 3 && usable("FireAxe")) return "FireAxe";
    if (moving && controller->runsToPlayer && usable("FrostAxe")) return "FrostAxe";
    for (const char* kind : {"Axe", "Sword", "Shield", "FrostAxe", "Hammer", "FireAxe"})
        if (usable(kind)) return kind;
    return "";
}

// No live bomb lies near the straight flight from the spawn point to `to`, and nothing
// solid stands in front of the target.
bool AutoPlayer::lineIsSafe(Vec3 to, const GameObject& target) const
{
    const Vec3 from = spawnPoint_->transform().position();
    for (const BombController* bomb : view_.bombs) {
        const GameObject& o = bomb->gameObject();
        if (!o.activeInHierarchy() || bomb->bombExploded) continue;
        // Measured from the bomb's body, not its foot: a flight over a bomb can still clip it.
        Vec3 centre = o.transform().position();
        float clearance = 0.9f;
        if (const auto* body = o.getComponent<SphereCollider>()) {
            const Vec3 scale = o.transform().lossyScale();
            centre = o.transform().transformPoint(body->center());
            clearance = body->radius() * std::max({scale.x, scale.y, scale.z}) + weaponReach;
        }
        if (distanceToSegment(centre, from, to) < clearance) return false;
    }
    auto* physics = world_.service<PhysicsWorld>();
    if (!physics) return true;
    const Vec3 path = to - from;
    // As stepped: a bot that synced the world to look at it would play another game than its replay.
    const auto hit = physics->raycastAsStepped(from, path, glm::length(path), false);
    if (!hit) return true;
    const GameObject& hitObject = hit->collider->gameObject();
    return &hitObject == &target || hitObject.isDescendantOf(target) || hit->distance > glm::length(path) - 0.6f;
}

bool AutoPlayer::bombWithin(Vec3 point, float reach) const
{
    for (const BombController* bomb : view_.bombs) {
        const GameObject& o = bomb->gameObject();
        if (o.activeInHierarchy() && !bomb->bombExploded && glm::length(flat(o.transform().position() - point)) < reach + bombBody) return true;
    }
    return false;
}

// How far a crate's blast volume reaches from the crate.
float AutoPlayer::blastReach(const ExplosiveCrate& crate) const
{
    if (!crate.sphereCollider) return crate.radius * 0.5f;
    const Vec3 scale = crate.transform().lossyScale();
    return crate.sphereCollider->radius() * std::max({scale.x, scale.y, scale.z});
}

// How far from the character a melee strike reaches an enemy it faces.
float AutoPlayer::strikeReach() const
{
    const SphereCollider* volume = player_ ? player_->meleeAttackCollider.get() : nullptr;
    if (!volume) return 0.0f;
    const Vec3 offset = flat(volume->transform().position() - player_->transform().position());
    const Vec3 scale = volume->transform().lossyScale();
    return glm::length(offset) + volume->radius() * std::max({scale.x, scale.y, scale.z}) + enemyBody;
}

Vec3 AutoPlayer::insideArena(Vec3 point) const
{
    if (!rig_) return point;
    return {std::clamp(point.x, rig_->arenaMin.x, rig_->arenaMax.x), point.y, std::clamp(point.z, rig_->arenaMin.y, rig_->arenaMax.y)};
}

// Where a moving object will be when a weapon thrown now reaches it.
Vec3 AutoPlayer::predicted(GameObject& object, Vec3 point) const
{
    auto it = motion_.find(&object);
    if (it == motion_.end()) return point;
    const Vec3 from = spawnPoint_->transform().position();
    const float flight = glm::length(point - from) / launchSpeed + 0.25f; // plus the throw's wind-up
    return point + it->second.second * flight;
}

void AutoPlayer::trackMotion()
{
    const float dt = world_.time().deltaTime();
    if (dt <= 0.0f) return;
    for (GameObject* o : view_.tagged) {
        const Vec3 now = o->transform().position();
        auto [it, added] = motion_.try_emplace(o, now, Vec3(0.0f));
        if (!added) {
            it->second.second = (now - it->second.first) / dt;
            it->second.first = now;
        }
    }
}

int AutoPlayer::count(const std::string& kind) const
{
    const PlayerWeapons& w = *weapons_;
    if (kind == "Axe") return w.axe;
    if (kind == "Hammer") return w.hammer;
    if (kind == "Sword") return w.sword;
    if (kind == "FrostAxe") return w.frostAxe;
    if (kind == "FireAxe") return w.fireAxe;
    if (kind == "Shield") return w.shield;
    if (kind == "MeleeWeapon") return w.meleeWeapon;
    return 0;
}

// A rough count of throws still needed: one per hit point, a fire axe per tough enemy.
int AutoPlayer::weaponsNeeded() const
{
    int needed = 0;
    int fire = count("FireAxe");
    for (const EnemyController* e : view_.enemies) {
        if (!e->gameObject().activeInHierarchy() || e->isDead) continue;
        if (e->health >= 3 && fire > 0) {
            --fire;
            needed += 1 + std::max(0, e->health - 11);
        } else {
            needed += std::max(1, e->health);
        }
    }
    return needed;
}

Vec2 AutoPlayer::viewportCentre(const GameObject& uiObject) const
{
    const CanvasRect r = ui_.rectOf(uiObject);
    return ui_.canvasToViewport({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

void AutoPlayer::tap(Vec2 at)
{
    input_.touchDown(at);
    input_.touchUp(at);
    pendingTap_ = true;
}

} // namespace cd
