#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class GameManager;

// The panel that announces a weapon the first time a level brings it. The first start
// marks its key in the store and holds the level until the panel is closed; any later
// visit removes the panel at once.
class NewWeaponAnnouncer : public Component {
public:
    std::string PlayerPrefString;
    Ref<GameManager> gameManager;

    static void describe(ClassBuilder<NewWeaponAnnouncer>& c);

protected:
    void start() override;
};

} // namespace cd
