#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class Image;

// A level marker on a chapter's scrolling panel; the same rules as the 3D marker, with
// star images that turn opaque white when earned. Its press is bound in the scene to
// MenuController.StartLevel with this level's number.
class LevelButtonController : public Component {
public:
    int level = 0;
    Ref<GameObject> playerOnThisLevel;
    Ref<GameObject> levelLocked;
    Ref<GameObject> Stars;
    Ref<Image> star01;
    Ref<Image> star02;
    Ref<Image> star03;

    static void describe(ClassBuilder<LevelButtonController>& c);

protected:
    void start() override;

private:
    void showLocked();
    void showStars();
};

} // namespace cd
