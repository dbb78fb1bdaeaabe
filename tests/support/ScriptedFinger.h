#pragma once

#include "core/AimRig.h"
#include "support/GameHarness.h"

#include <string>
#include <string_view>

namespace cd::test {

// One finger that plays a level as a player does: taps on interface controls, a touch on
// the touchpad dragged until the aim point sits where it wants, a lift to throw. It looks
// at the scene (where things stand, where the aim point is) the way a player looks at the
// screen, and never writes a game field: everything goes through the input.
class ScriptedFinger {
public:
    explicit ScriptedFinger(GameHarness& game) : game_(game) {}

    void press(std::string_view path) { game_.tap(game_.canvasPoint(game_.ui().rectOf(game_.object(path)).center())); }
    void pick(const std::string& kind) { press("Canvas/WeaponBar/" + kind + "Button"); }

    // Finger down on the pad, then drags until the aim point sits over `aim` (x and z);
    // the finger stays down.
    void aimAt(Vec3 aim)
    {
        const Vec2 gain = game_.component<AimRig>("AimRig").dragScale;
        at_ = {540.0f, 1300.0f};
        game_.fingerDown(game_.canvasPoint(at_));
        game_.step();
        for (int frame = 0; frame < 30; ++frame) {
            const Vec3 now = position("AimPosition");
            const Vec2 off{aim.x - now.x, aim.z - now.z};
            if (glm::length(off) < 0.03f) break;
            at_ += Vec2(off.x / gain.x, -off.y / gain.y); // up the screen is into the arena
            game_.fingerMove(game_.canvasPoint(at_));
            game_.step();
        }
    }
    void lift()
    {
        game_.fingerUp(game_.canvasPoint(at_));
        game_.step();
    }
    void throwAt(Vec3 aim)
    {
        aimAt(aim);
        lift();
    }

    // The aim point that puts a weapon's straight flight from the spawn point through
    // `point`: the weapons fly at the aim point, which sits at a fixed height, and on past it.
    Vec3 aimThrough(Vec3 point) const
    {
        const Vec3 from = position("Player/WeaponSpawnPoint");
        const float aimHeight = position("AimPosition").y;
        return from + (point - from) * ((from.y - aimHeight) / (from.y - point.y));
    }

    Vec3 position(std::string_view path) const { return game_.object(path).transform().position(); }

private:
    GameHarness& game_;
    Vec2 at_{0.0f};
};

} // namespace cd::test
