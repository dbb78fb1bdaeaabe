#pragma once

#include "platform/anim/AnimationSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sound/AudioSystem.h"
#include "platform/ui/UiSystem.h"

#include <memory>
#include <optional>
#include <string>

namespace cd {

class ContentLibrary;

// All a run needs before its first scene: every component class registered, and the
// build list, materials and animation controllers of `content`. The first problem,
// naming its file, or nothing.
std::optional<std::string> prepareContent(ContentLibrary& content);

// The systems every run puts on its world, built in this order and gone in reverse:
// interface, input, physics, animation and sound. Create them after the world.
struct GameSystems {
    GameSystems(World& world, std::unique_ptr<AudioBackend> sound);

    UiSystem ui;
    InputSystem input;
    PhysicsWorld physics;
    AnimationSystem animation;
    AudioSystem audio;
};

} // namespace cd
