/*
 * Moves the camera by smooth noise and puts it back afterwards. lateUpdate ages each running
 * shake, sums their noise, scales the sum to the limit and writes it over the resting local pose.
 * takeOffOffset undoes that write: from the hook set in onEnable, from lateUpdate itself and when
 * the component is disabled. The rest, written and applied fields carry the state between the two,
 * so a new offset goes on only after the old one is off.
 */
#include "platform/packages/CameraShaker.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

namespace cd {

namespace {

std::uint32_t hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Gradient noise in one dimension: smooth, 0 at whole numbers, within -1..1.
float gradientNoise(std::uint32_t seed, float x)
{
    const float cell = std::floor(x);
    const float f = x - cell;
    // The cast goes through a signed integer because converting a negative float straight to
    // unsigned is undefined; cell -1 wraps to the largest index.
    const auto i = std::uint32_t(std::int32_t(cell));
    auto slope = [&](std::uint32_t at) { return float(hash(seed ^ hash(at)) & 0xFFFFFF) / float(0xFFFFFF) * 2.0f - 1.0f; };
    const float a = slope(i) * f;
    const float b = slope(i + 1) * (f - 1.0f);
    const float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // Halfway between slopes 1 and -1, a and b are both 0.5, so the blend is 0.5 and doubling it
    // reaches the full 1.
    return 2.0f * (a + (b - a) * s);
}

float smoothstep01(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

} // namespace

CameraShake::CameraShake(float magnitude, float roughness, float fadeIn, float fadeOut, std::uint32_t seed)
    : magnitude_(std::max(magnitude, 0.0f)), roughness_(std::max(roughness, 0.0f)), fadeIn_(std::max(fadeIn, 0.0f)), fadeOut_(std::max(fadeOut, 0.0f)),
      // Start between lattice points, where the noise is not pinned to 0.
      phase_(float(hash(seed) % 1000u) + 0.5f), seed_(seed)
{
}

void CameraShake::advance(float seconds)
{
    age_ += seconds;
    phase_ += seconds * roughness_;
}

float CameraShake::amplitude() const
{
    // Past this check a fade of zero length is never divided by. With magnitude 4, fadeIn 1 and
    // fadeOut 2, age 2 gives 4 * (1 - 0.5) = 2.
    if (finished()) return 0.0f;
    if (age_ < fadeIn_) return magnitude_ * smoothstep01(age_ / fadeIn_);
    return magnitude_ * (1.0f - smoothstep01((age_ - fadeIn_) / fadeOut_));
}

// Six consecutive hash inputs per seed keep the channels apart: seed 2 uses 12 to 17, seed 3
// starts at 18.
float CameraShake::channel(int index) const { return gradientNoise(hash(seed_ * 6u + std::uint32_t(index)), phase_); }

Vec3 CameraShake::positionNoise() const { return Vec3(channel(0), channel(1), channel(2)) * amplitude(); }

Vec3 CameraShake::rotationNoise() const { return Vec3(channel(3), channel(4), channel(5)) * amplitude(); }

void CameraShaker::describe(ClassBuilder<CameraShaker>& c)
{
    c.field("positionInfluence", &CameraShaker::positionInfluence)
        .field("rotationInfluence", &CameraShaker::rotationInfluence)
        .field("maximumMagnitude", &CameraShaker::maximumMagnitude);
}

void registerCameraShakeComponents() { ComponentRegistry::instance().add<CameraShaker>("CameraShaker"); }

void CameraShaker::shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime)
{
    // Strength is applied once, here, so changing it later leaves running shakes as they are. The
    // counter varies the seed, so equal calls do not move in step.
    shakes_.emplace_back(magnitude * strength, roughness, fadeInTime, fadeOutTime, hash(nextSeed_++ ^ 0x9e3779b9U));
}

CameraShaker* CameraShaker::onMainCamera(World& world)
{
    GameObject* camera = world.findWithTag("MainCamera");
    if (!camera) camera = world.find("Main Camera");
    if (!camera) return nullptr;
    if (auto* shaker = camera->getComponent<CameraShaker>()) return shaker;
    return &camera->addComponent<CameraShaker>();
}

void CameraShaker::onEnable()
{
    hook_ = world().addHook(FramePhase::Input, [this](float) { takeOffOffset(); });
}

void CameraShaker::onDisable()
{
    takeOffOffset();
    world().removeHook(hook_);
    hook_ = 0;
}

void CameraShaker::takeOffOffset()
{
    if (!applied_) return;
    applied_ = false;
    Transform& t = transform();
    // An exact match means the pose is still the one written, and restoring the saved pose keeps
    // rounding errors from building up frame after frame.
    if (t.localPosition() == writtenPosition_ && t.localRotation() == writtenRotation_) {
        t.setLocalPosition(restPosition_);
        t.setLocalRotation(restRotation_);
        return;
    }
    // Something moved the camera after the late step: keep its move, drop our offset.
    t.setLocalPosition(t.localPosition() - appliedDelta_);
    t.setLocalRotation(t.localRotation() * glm::inverse(appliedTurn_));
}

void CameraShaker::lateUpdate()
{
    takeOffOffset(); // normally done already at the start of the frame
    const float dt = world().time().deltaTime();
    positionOffset_ = Vec3(0.0f);
    rotationOffset_ = Vec3(0.0f);
    float summedAmplitude = 0.0f;
    for (CameraShake& s : shakes_) {
        s.advance(dt);
        positionOffset_ += s.positionNoise() * positionInfluence;
        rotationOffset_ += s.rotationNoise() * rotationInfluence;
        summedAmplitude += s.amplitude();
    }
    if (summedAmplitude > maximumMagnitude) {
        // Amplitudes summing to 15 against a limit of 10 scale both offsets by 2/3; a negative
        // limit counts as 0.
        const float scale = std::max(maximumMagnitude, 0.0f) / summedAmplitude;
        positionOffset_ *= scale;
        rotationOffset_ *= scale;
    }
    std::erase_if(shakes_, [](const CameraShake& s) { return s.finished(); });
    if (shakes_.empty()) {
        positionOffset_ = Vec3(0.0f);
        rotationOffset_ = Vec3(0.0f);
        return;
    }

    Transform& t = transform();
    restPosition_ = t.localPosition();
    restRotation_ = t.localRotation();
    // Turns the offset from the camera's own axes into the space that localPosition is measured
    // in.
    appliedDelta_ = restRotation_ * positionOffset_;
    appliedTurn_ = fromEulerDegrees(rotationOffset_);
    t.setLocalPosition(restPosition_ + appliedDelta_);
    t.setLocalRotation(restRotation_ * appliedTurn_);
    writtenPosition_ = t.localPosition();
    writtenRotation_ = t.localRotation();
    applied_ = true;
}

} // namespace cd
