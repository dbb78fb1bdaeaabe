#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

// The launch scene's controller: starts the advertising SDK with the game's identifier,
// then opens the main menu after LoadTimer seconds.
class LaunchController : public Component {
public:
    std::string gameId; // the advertising game identifier, a setting of the launch scene
    float LoadTimer = 0.0f;

    static void describe(ClassBuilder<LaunchController>& c);

protected:
    void start() override;

private:
    Routine LoadGame();
};

} // namespace cd
