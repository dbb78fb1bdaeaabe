#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class GameManager;
class Image;
class PlayerController;

// A bomb, deadly to the player. A timed bomb counts down while the level is not held and
// goes off at zero if enemies are left; a trap bomb has no countdown. Either kind goes off
// at once when a weapon, fire or frost touches it. The player dies 0.2 s after each
// explosion.
class BombController : public Component {
public:
    float bombTimer = 0.0f;
    float _bombTimer = 0.0f;
    bool bombExploded = false;
    bool trapBomb = false;
    Ref<GameObject> bombs;
    Ref<GameObject> explosionPrefab;
    Ref<GameObject> bombTimerPrefab;
    Ref<Image> bombTimerIndicator;
    Ref<GameManager> gameManager;
    Ref<PlayerController> playerController;

    static constexpr float playerDeathDelay = 0.2f;

    static void describe(ClassBuilder<BombController>& c);

protected:
    void start() override;
    void update() override;
    void onContactEnter(const ContactInfo& contact) override;
    void onTriggerEnter(Collider& other) override;

private:
    void explode();
    Routine killPlayerLater();
};

} // namespace cd
