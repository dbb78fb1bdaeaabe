#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <cstdint>
#include <optional>

namespace cd {

class ParticleSystem;
class Touchpad;

// The rig around the touchpad that the level's aim lives on. While a finger is on the
// pad, the aim point ("AimPosition") moves across the arena by how far the finger moves:
// sideways on the screen is sideways in the arena, up the screen is further away. A new
// finger picks the aim up where the last one left it, so the aim never jumps to the
// finger. The aim stays inside the arena bounds, and a finger that pushed it against an
// edge moves it back off the edge as soon as it turns.
//
// The thrown-weapon marker sits under the aim point, the melee marker at strike reach in
// the aim's direction, and the character turns to face the aim. The aim line, a particle
// stream from the weapon spawn point, points at the aim and runs while the thrown-weapon
// marker is shown; its reach is its particles' speed times their start lifetime, which
// the aim-helper rank stretches.
class AimRig : public Component {
public:
    Ref<Touchpad> touchpad;        // "Touchpad" when the scene leaves it empty
    Ref<GameObject> aimPosition;   // "AimPosition" when the scene leaves it empty
    Ref<GameObject> target;        // marker of the thrown weapons
    Ref<GameObject> meleeTarget;   // marker of the melee strike
    Ref<GameObject> character;     // turned to face the aim
    Ref<ParticleSystem> aimLine;
    Vec2 arenaMin{-5.0f, 3.0f};    // x and z bounds of the aim point
    Vec2 arenaMax{5.0f, 15.0f};
    Vec2 dragScale{0.014f, 0.02f}; // world units per canvas unit: across, and up the screen
    float meleeReach = 1.3f;       // from the character to the melee marker

    static void describe(ClassBuilder<AimRig>& c);

protected:
    void awake() override;
    void update() override;

private:
    void followFinger();
    void moveAim(Vec2 canvasDelta);
    void placeMarkers();
    void steerAimLine();

    std::optional<std::int64_t> finger_;
    Vec2 lastDrag_{0.0f};
};

} // namespace cd
