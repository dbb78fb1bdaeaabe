#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class Animator;
class GameManager;

// Starts the count-in animation with the same trigger the intro dialog leaves with.
class StartCounter : public Component {
public:
    Ref<GameManager> gameManager;
    Ref<GameObject> Counter;
    Ref<Animator> anim;

    // Fires "GameStarting" on the count-in's animator.
    void StartGameCounter();

    static void describe(ClassBuilder<StartCounter>& c);

protected:
    void start() override;
};

} // namespace cd
