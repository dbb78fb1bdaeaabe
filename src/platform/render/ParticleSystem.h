#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/render/Material.h"
#include "platform/scene/ClassInfo.h"

#include <vector>

namespace cd {

enum class SimulationSpace { Local, World };
enum class EmitterShape { Cone, Sphere };

template <>
struct FieldCodec<SimulationSpace> : PlainCopy<SimulationSpace> {
    static std::string typeName() { return "simulation space"; }
    static FieldError decode(const Value& v, SimulationSpace& out, DecodeContext&);
};

template <>
struct FieldCodec<EmitterShape> : PlainCopy<EmitterShape> {
    static std::string typeName() { return "emitter shape"; }
    static FieldError decode(const Value& v, EmitterShape& out, DecodeContext&);
};

// `count` particles at once, `time` seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    static void describe(FieldTableBuilder<ParticleBurst>& t) { t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count); }
};

// A point of a colour gradient over a particle's life: time 0 at birth, 1 at death.
struct ColorKey {
    float time = 0.0f;
    Color color{1.0f};
    static void describe(FieldTableBuilder<ColorKey>& t) { t.field("time", &ColorKey::time).field("color", &ColorKey::color); }
};

// Colour at `t` of a gradient through the keys (in any order); white without keys.
Color evaluateGradient(const std::vector<ColorKey>& keys, float t);

// Provided to a world whose particles nobody will see (a headless run): its systems then
// keep their cycle (playing, looping, stopping after a cycle) but make no particles.
struct UnseenParticles {};

// Camera-facing particles: emitted at a rate and in bursts from a cone or sphere around
// the object's forward axis, pulled by gravity, fading through a colour gradient.
// They simulate on scaled time in the late step, after animation has posed the emitter,
// so a paused game freezes them. Drawn as billboards, one batch per material.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;  // in the emitter's space (local simulation) or the world's
        Vec3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
    };

    // Cycle
    float duration = 1.0f; // seconds of one cycle; bursts repeat each cycle
    bool looping = true;
    bool playOnAwake = true;
    // Emission
    float rateOverTime = 10.0f; // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;
    // Start values; each *Variation lowers the value by up to that fraction at random.
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 0.2f;
    float lifetimeVariation = 0.0f;
    float speedVariation = 0.0f;
    float sizeVariation = 0.0f;
    Color startColor{1.0f};
    // Over life
    std::vector<ColorKey> colorOverLifetime; // multiplies startColor
    Vec2 sizeOverLifetime{1.0f, 1.0f};       // size factor at birth and at death
    float gravity = 0.0f;                    // multiples of 9.81 units/s² downward
    float drag = 0.0f;                       // share of speed lost per second
    // Shape
    EmitterShape shape = EmitterShape::Cone;
    float shapeAngle = 25.0f;  // cone half-angle in degrees around forward; 0 is a straight line
    float shapeRadius = 0.0f;  // disc of the cone's base, or the sphere
    SimulationSpace simulationSpace = SimulationSpace::Local;
    MaterialRef material;

    void play();
    // Stops emitting; living particles finish their lives unless `clearParticles`.
    void stop(bool clearParticles = false);
    // Emitting: from play() until stop() or the end of a cycle that does not loop.
    bool isPlaying() const { return playing_; }
    // Emitting or with particles still alive: worth simulating and drawing.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void clear() { particles_.clear(); }
    void emit(int count);
    // Lifetime of particles emitted from now on; those alive keep theirs.
    void setStartLifetime(float seconds) { startLifetime = seconds < 0.0f ? 0.0f : seconds; }

    // Advances the system by `seconds`; the late step calls it with the frame's scaled time.
    void simulate(float seconds);
    // Advances only the cycle, with no particles; the late step's choice when unseen.
    void keepTime(float seconds);

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    float cycleTime() const { return cycleTime_; }
    Vec3 worldPositionOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void Play() { play(); }
    void Stop() { stop(); }
    void Emit(int count) { emit(count); }

    static void describe(ClassBuilder<ParticleSystem>& c);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void walkCycle(float seconds, bool emitting);
    void emitAt(float age, const Mat4& toWorld, const Quat& worldRotation, Vec3 gravityInSpace);
    void advance(Particle& p, float seconds, Vec3 gravityInSpace) const;
    Vec3 gravityInSimulationSpace() const;

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f; // fractional particles owed by the rate
};

} // namespace cd
