/*
 * Simulates particles and works out the position, colour and size each one is drawn with. A late
 * step goes either to simulate, which moves living particles, removes expired ones and then lets
 * walkCycle emit new ones through emitAt, or to keepTime, which walks the same cycle without
 * particles. play resets the cycle clock and the emission debt, the two values walkCycle carries
 * from step to step. Random draws happen in a fixed order, so reordering them changes what a given
 * seed produces.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace cd {

namespace {

constexpr float earthGravity = 9.81f;

// Scales value down by a random share: value 2 with variation 0.5 and a draw of 0.5 gives 1.5.
// Without variation no number is drawn, so switching one on shifts the draws that follow.
float varied(Random& random, float value, float variation)
{
    const float v = std::clamp(variation, 0.0f, 1.0f);
    return v > 0.0f ? value * (1.0f - v * random.value()) : value;
}

} // namespace

FieldError FieldCodec<SimulationSpace>::decode(const Value& v, SimulationSpace& out, DecodeContext&)
{
    if (v.isString() && v.asString() == "local") out = SimulationSpace::Local;
    else if (v.isString() && v.asString() == "world") out = SimulationSpace::World;
    else if (v.isString()) return "expected \"local\" or \"world\", got \"" + v.asString() + "\"";
    else return detail::expected("\"local\" or \"world\"", v);
    return std::nullopt;
}

FieldError FieldCodec<EmitterShape>::decode(const Value& v, EmitterShape& out, DecodeContext&)
{
    if (v.isString() && v.asString() == "cone") out = EmitterShape::Cone;
    else if (v.isString() && v.asString() == "sphere") out = EmitterShape::Sphere;
    else if (v.isString()) return "expected \"cone\" or \"sphere\", got \"" + v.asString() + "\"";
    else return detail::expected("\"cone\" or \"sphere\"", v);
    return std::nullopt;
}

// One scan finds the nearest key on each side of t; beyond the end keys their colour holds. With
// keys at 0.2 and 0.6, t = 0.3 mixes in a quarter of the second. Of keys sharing a time, the last
// listed serves as before and the first as after, which makes a hard step there, and the span test
// avoids dividing by zero.
Color evaluateGradient(const std::vector<ColorKey>& keys, float t)
{
    if (keys.empty()) return Color(1.0f);
    const ColorKey* before = nullptr;
    const ColorKey* after = nullptr;
    for (const ColorKey& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return after->color;
    if (!after) return before->color;
    const float span = after->time - before->time;
    return span <= 1e-6f ? before->color : glm::mix(before->color, after->color, (t - before->time) / span);
}

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c)
{
    c.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("lifetimeVariation", &ParticleSystem::lifetimeVariation)
        .field("speedVariation", &ParticleSystem::speedVariation)
        .field("sizeVariation", &ParticleSystem::sizeVariation)
        .field("startColor", &ParticleSystem::startColor)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("material", &ParticleSystem::material)
        .operation("Play", &ParticleSystem::Play)
        .operation("Stop", &ParticleSystem::Stop)
        .operation("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::awake()
{
    // Each system draws from its own source, seeded from the world's, so effects are
    // repeatable under --seed without one system shifting another's numbers.
    random_.seed(std::uint64_t(world().random().range(0, INT_MAX)));
}

void ParticleSystem::onEnable()
{
    if (playOnAwake) play();
}

void ParticleSystem::onDisable()
{
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::lateUpdate()
{
    if (world().service<UnseenParticles>())
        keepTime(world().time().deltaTime());
    else
        simulate(world().time().deltaTime());
}

void ParticleSystem::play()
{
    // A call while playing changes nothing; to restart the cycle, stop first.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleSystem::stop(bool clearParticles)
{
    playing_ = false;
    if (clearParticles) particles_.clear();
}

// Works whether or not the system is playing, up to maxParticles. When particles are unseen, the
// next keepTime drops what was made here.
void ParticleSystem::emit(int count)
{
    const Mat4 toWorld = transform().localToWorldMatrix();
    const Quat rotation = transform().rotation();
    const Vec3 g = gravityInSimulationSpace();
    for (int i = 0; i < count; ++i) emitAt(0.0f, toWorld, rotation, g);
}

Vec3 ParticleSystem::gravityInSimulationSpace() const
{
    const Vec3 g{0.0f, -earthGravity * gravity, 0.0f};
    if (simulationSpace == SimulationSpace::World) return g;
    // Turns world down into the emitter's own frame, so local particles fall towards the ground
    // even from a tilted emitter.
    return glm::inverse(transform().rotation()) * g;
}

void ParticleSystem::advance(Particle& p, float seconds, Vec3 g) const
{
    p.velocity += g * seconds;
    // Clamped so that a long step stops the particle and does not reverse it: drag 3 over 0.5 s
    // would give a factor of -0.5.
    if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * seconds);
    p.position += p.velocity * seconds;
    p.age += seconds;
}

void ParticleSystem::emitAt(float age, const Mat4& toWorld, const Quat& worldRotation, Vec3 g)
{
    if (int(particles_.size()) >= maxParticles) return;
    Random& r = random_;
    Vec3 direction, offset{0.0f};
    if (shape == EmitterShape::Sphere) {
        const float z = r.range(-1.0f, 1.0f);
        const float phi = r.range(0.0f, glm::two_pi<float>());
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {ring * std::cos(phi), ring * std::sin(phi), z};
        // The cube root spreads particles evenly through the volume; a plain draw would crowd them
        // at the centre.
        offset = direction * (shapeRadius * std::cbrt(r.value()));
    } else {
        // Uniform over the cap of the cone around +Z.
        const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
        // An even draw of the cosine gives an even spread over the cap, where an even draw of the
        // angle would crowd the axis. At 60 degrees cosMax is 0.5, so a draw of 0.5 gives 0.75,
        // about 41 degrees off the axis.
        const float cosTheta = 1.0f - r.value() * (1.0f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = r.range(0.0f, glm::two_pi<float>());
        direction = {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        if (shapeRadius > 0.0f) {
            const float d = shapeRadius * std::sqrt(r.value());
            const float a = r.range(0.0f, glm::two_pi<float>());
            offset = {d * std::cos(a), d * std::sin(a), 0.0f};
        }
    }
    Particle p;
    p.lifetime = varied(r, startLifetime, lifetimeVariation);
    p.size = varied(r, startSize, sizeVariation);
    const float speed = varied(r, startSpeed, speedVariation);
    p.position = offset;
    p.velocity = direction * speed;
    if (simulationSpace == SimulationSpace::World) {
        p.position = Vec3(toWorld * Vec4(offset, 1.0f));
        // Rotation only, so the emitter's scale affects the start point but not the speed.
        p.velocity = worldRotation * p.velocity;
    }
    if (age >= p.lifetime) return; // born and gone within this step
    if (age > 0.0f) advance(p, age, g);
    particles_.push_back(p);
}

void ParticleSystem::simulate(float seconds)
{
    if (!(seconds > 0.0f)) return;
    const Vec3 g = gravityInSimulationSpace();
    for (Particle& p : particles_) advance(p, seconds, g);
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Last, because emitAt has already aged new particles by their share of this step; advancing
    // them above would count it twice.
    if (playing_) walkCycle(seconds, true);
}

void ParticleSystem::keepTime(float seconds)
{
    particles_.clear();
    if (seconds > 0.0f && playing_) walkCycle(seconds, false);
}

void ParticleSystem::walkCycle(float seconds, bool emitting)
{
    const Mat4 toWorld = emitting ? transform().localToWorldMatrix() : Mat4(1.0f);
    const Quat rotation = emitting ? transform().rotation() : identityRotation;
    const Vec3 g = emitting ? gravityInSimulationSpace() : Vec3(0.0f);
    // With a duration of 0 the span below would be 0, and the walk would break off before a
    // non-looping system could end.
    const float cycle = std::max(duration, 1e-3f);
    // Walk the step through the cycle, wrapping when looping, so bursts and the rate
    // are exact however long the step; a particle born partway is aged by the rest.
    float remaining = seconds;
    while (remaining > 0.0f && playing_) {
        const float from = cycleTime_;
        const float to = std::min(cycle, from + remaining);
        const float span = to - from;
        if (!(span > 0.0f)) break; // what is left is below float resolution
        remaining -= span;

        if (emitting) {
            // The half-open range fires a burst on a step boundary once. With a 1 s cycle at 0.75
            // and a 0.5 s step, the first pass ends at 1 with 0.25 left, so a burst at 0.8 is born
            // aged 0.45; a looping system's burst at 0 fires in the second pass, aged 0.25.
            for (const ParticleBurst& b : bursts)
                if (b.time >= from && b.time < to && b.time < cycle)
                    for (int i = 0; i < b.count; ++i) emitAt(to - b.time + remaining, toWorld, rotation, g);
            if (rateOverTime > 0.0f) {
                // At 10 per second, 0.25 s owes 2.5 particles: two are born, aged 0.15 and 0.05 s
                // plus the remaining time, and the 0.5 left carries into the next span.
                emitDebt_ += rateOverTime * span;
                while (emitDebt_ >= 1.0f) {
                    emitDebt_ -= 1.0f;
                    emitAt(emitDebt_ / rateOverTime + remaining, toWorld, rotation, g);
                }
            }
        }

        cycleTime_ = to;
        if (to >= cycle) {
            if (looping)
                cycleTime_ = 0.0f;
            else
                playing_ = false;
        }
    }
}

Vec3 ParticleSystem::worldPositionOf(const Particle& p) const
{
    if (simulationSpace == SimulationSpace::World) return p.position;
    return transform().transformPoint(p.position);
}

Color ParticleSystem::colorOf(const Particle& p) const
{
    // A lifetime of 0 counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return startColor * evaluateGradient(colorOverLifetime, t);
}

float ParticleSystem::sizeOf(const Particle& p) const
{
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return p.size * glm::mix(sizeOverLifetime.x, sizeOverLifetime.y, t);
}

} // namespace cd
