#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/scene/ClassInfo.h"

#include <cstdint>
#include <vector>

namespace cd {

class World;

// One shake: smooth noise whose amplitude ramps up over `fadeIn` seconds, then down to
// nothing over `fadeOut`. `roughness` is the noise frequency (about that many swings a
// second); `magnitude` scales it. Each channel (3 of position, 3 of rotation) reads its
// own stretch of the noise, picked by `seed`.
class CameraShake {
public:
    CameraShake(float magnitude, float roughness, float fadeIn, float fadeOut, std::uint32_t seed);

    void advance(float seconds);
    bool finished() const { return age_ >= fadeIn_ + fadeOut_; }
    // Current amplitude, 0..magnitude.
    float amplitude() const;
    // The noise at its current point, each channel in -1..1, times amplitude().
    Vec3 positionNoise() const;
    Vec3 rotationNoise() const;

private:
    float channel(int index) const;

    float magnitude_, roughness_, fadeIn_, fadeOut_;
    float age_ = 0.0f;
    float phase_ = 0.0f; // noise coordinate, advanced by roughness per second
    std::uint32_t seed_;
};

// Shakes its object (the camera) by the sum of the shakes running on it, on top of its
// resting local pose. The offset is put on in the late step and taken off again at the
// start of the next frame, so game code always reads and moves the resting pose, and
// the camera is exactly at rest once the last shake ends.
//
// Time is scaled: a pause freezes a shake where it is, and it goes on when time does.
// Position offsets are along the camera's own axes; rotation offsets are in degrees
// about them.
//
// Shakes that overlap add up, but never past "maximumMagnitude" in all: a chain of
// blasts shakes hard, not wildly.
//
// Scene fields: "positionInfluence" (units at magnitude 1, per axis; default 0.15),
// "rotationInfluence" (degrees at magnitude 1, per axis; default 1) and
// "maximumMagnitude" (of the summed shakes; default 10, twice a crate's blast).
class CameraShaker : public Component {
public:
    Vec3 positionInfluence{0.15f};
    Vec3 rotationInfluence{1.0f};
    float maximumMagnitude = 10.0f;
    // Each shake started by shakeOnce runs at this fraction of its magnitude (the
    // player's reduced-motion switch sets it).
    float strength = 1.0f;

    void shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    void add(const CameraShake& shake) { shakes_.push_back(shake); }
    std::size_t activeShakes() const { return shakes_.size(); }
    // The offset in place now (zero at rest): position along the camera's axes, rotation
    // in degrees.
    Vec3 positionOffset() const { return positionOffset_; }
    Vec3 rotationOffset() const { return rotationOffset_; }

    // The shaker of the main camera (the object tagged "MainCamera", else the one named
    // "Main Camera"), added to it if it has none; null when there is no such object.
    static CameraShaker* onMainCamera(World& world);

    static void describe(ClassBuilder<CameraShaker>& c);

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void takeOffOffset();

    std::vector<CameraShake> shakes_;
    std::uint32_t nextSeed_ = 1;
    int hook_ = 0;
    Vec3 positionOffset_{0.0f};
    Vec3 rotationOffset_{0.0f};
    // What the late step wrote and the resting pose it wrote it over.
    bool applied_ = false;
    Vec3 restPosition_{0.0f}, writtenPosition_{0.0f}, appliedDelta_{0.0f};
    Quat restRotation_ = identityRotation, writtenRotation_ = identityRotation, appliedTurn_ = identityRotation;
};

// Registers CameraShaker with the component registry.
void registerCameraShakeComponents();

} // namespace cd
