#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class SphereCollider;

// A 3D marker of the level map. When the map opens it dresses itself from saved
// progress: the next level shows the player's figure, a later one is locked (and cannot
// be tapped), a won one shows its stars with the best result's in yellowStar.
class LevelButton : public Component {
public:
    int level = 0;
    Ref<GameObject> playerOnThisLevel;
    Ref<GameObject> levelLocked;
    Ref<GameObject> star01;
    Ref<GameObject> star02;
    Ref<GameObject> star03;
    MaterialRef yellowStar;
    Ref<SphereCollider> sphereCollider;

    static void describe(ClassBuilder<LevelButton>& c);

protected:
    void start() override;

private:
    void showLocked();
    void showStars();
    void earnStar(GameObject& star);
};

} // namespace cd
