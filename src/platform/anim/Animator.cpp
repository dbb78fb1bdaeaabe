/*
 * Runs one object's animation state machine. Each step tries transitions, moves the state's clock,
 * fires the clip events the clock passed, and then writes the sampled pose to the target
 * transforms, mixed with a snapshot of the old pose while a cross-fade runs. Parameter values,
 * bindings and the current state belong to the controller in built_, and are rebuilt as soon as a
 * different one is seen. Event handlers may re-enter this class at any point, so a serial number
 * tells a running step that its state is no longer current.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cd {

namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Keeps exit times from slipping a frame when steps add up to the length with rounding.
constexpr double exitTimeTolerance = 1e-5;
// A huge step over a very short looping clip fires each event at most this many times.
constexpr double maxLoopsPerStep = 8.0;

} // namespace

// Null is accepted and means no controller. A name that cannot be found or read gives the
// library's message as the field's error.
FieldError FieldCodec<AnimatorControllerRef>::decode(const Value& v, AnimatorControllerRef& out, DecodeContext&)
{
    if (v.isNull()) {
        out.target = nullptr;
        return std::nullopt;
    }
    if (!v.isString()) return detail::expected("a controller name", v);
    std::string error;
    out.target = AnimatorControllerLibrary::instance().find(v.asString(), error);
    if (!out.target) return error;
    return std::nullopt;
}

// These strings are what scene data and operation calls use, so renaming one breaks the data that
// names it. As operations, the two trigger methods can also be called by clip events.
void Animator::describe(ClassBuilder<Animator>& c)
{
    c.field("controller", &Animator::controller_)
        .field("speed", &Animator::speed_)
        .field("unscaledTime", &Animator::unscaledTime_)
        .operation("SetTrigger", &Animator::setTrigger)
        .operation("ResetTrigger", &Animator::resetTrigger);
}

void registerAnimationComponents() { ComponentRegistry::instance().add<Animator>("Animator"); }

void Animator::onEnable()
{
    // Parameter values are reset only if the controller has changed; the state is dropped in
    // either case, and the next advance() enters the start state.
    ensureParameters();
    state_ = -1;
    fade_ = {};
    ++serial_;
    if (auto* system = world().service<AnimationSystem>()) system->add(*this);
}

void Animator::onDisable()
{
    if (auto* system = world().service<AnimationSystem>()) system->remove(*this);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller)
{
    controller_.target = std::move(controller);
    ensureParameters();
}

// Called before parameters or states are used, because loading a scene can fill controller_
// without going through setController(). Controllers are compared by pointer, so the same file
// loaded anew counts as a different controller and resets everything here.
const AnimatorController* Animator::ensureParameters()
{
    const auto& c = controller_.target;
    if (c == built_) return c.get();
    built_ = c;
    floats_.clear();
    flags_.clear();
    bindings_.clear();
    state_ = -1;
    fade_ = {};
    ++serial_;
    if (!c) return nullptr;
    for (const auto& p : c->parameters()) {
        // Both lists get an entry for every parameter, so one parameter index fits either; the
        // kind decides which of the two counts.
        floats_.push_back(p.defaultFloat);
        flags_.push_back(p.kind == AnimatorController::ParameterKind::Flag && p.defaultFlag ? 1 : 0);
    }
    bindings_.resize(c->clips().size());
    return c.get();
}

std::string Animator::objectPath() const
{
    std::string path = gameObject().name();
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

// The set of used keys lives in the controller, so animators sharing a controller log the same
// problem once between them, not once each.
void Animator::warnOnce(const std::string& key, const std::string& text) const
{
    if (!built_ || !built_->firstWarning(key)) return;
    if (World* w = gameObject().world()) w->log().warning(text);
}

// Gives -1 for an unknown name and also for a known name of another kind, so setBool() on a
// trigger changes nothing.
int Animator::parameterIndex(const std::string& name, AnimatorController::ParameterKind kind, const char* kindName)
{
    const AnimatorController* c = ensureParameters();
    if (!c) return -1;
    const int index = c->findParameter(name);
    if (index >= 0 && c->parameters()[std::size_t(index)].kind == kind) return index;
    warnOnce("parameter:" + name + ":" + kindName, "Animator on " + inQuotes(objectPath()) + ": controller " + inQuotes(c->name()) + " has no " + kindName + " " + inQuotes(name));
    return -1;
}

void Animator::setTrigger(const std::string& name)
{
    if (int i = parameterIndex(name, AnimatorController::ParameterKind::Trigger, "trigger"); i >= 0) flags_[std::size_t(i)] = 1;
}

void Animator::resetTrigger(const std::string& name)
{
    if (int i = parameterIndex(name, AnimatorController::ParameterKind::Trigger, "trigger"); i >= 0) flags_[std::size_t(i)] = 0;
}

bool Animator::isTriggerSet(const std::string& name)
{
    const int i = parameterIndex(name, AnimatorController::ParameterKind::Trigger, "trigger");
    return i >= 0 && flags_[std::size_t(i)] != 0;
}

void Animator::setBool(const std::string& name, bool value)
{
    if (int i = parameterIndex(name, AnimatorController::ParameterKind::Flag, "flag"); i >= 0) flags_[std::size_t(i)] = value ? 1 : 0;
}

bool Animator::getBool(const std::string& name)
{
    const int i = parameterIndex(name, AnimatorController::ParameterKind::Flag, "flag");
    return i >= 0 && flags_[std::size_t(i)] != 0;
}

void Animator::setFloat(const std::string& name, float value)
{
    if (int i = parameterIndex(name, AnimatorController::ParameterKind::Float, "float"); i >= 0) floats_[std::size_t(i)] = value;
}

float Animator::getFloat(const std::string& name)
{
    const int i = parameterIndex(name, AnimatorController::ParameterKind::Float, "float");
    return i >= 0 ? floats_[std::size_t(i)] : 0.0f;
}

bool Animator::hasParameter(std::string_view name) const { return controller_.target && controller_.target->findParameter(name) >= 0; }

std::string_view Animator::currentStateName() const
{
    // A const method cannot rebuild, so a controller that was just swapped in answers with an
    // empty name until ensureParameters() has run.
    if (!built_ || built_ != controller_.target || state_ < 0) return {};
    return built_->states()[std::size_t(state_)].name;
}

float Animator::normalizedTime() const
{
    if (!built_ || state_ < 0) return 0.0f;
    // Not wrapped: 3 s into a looping clip of 2 s gives 1.5. A state without a clip counts as 1 s
    // long, so there the result is in seconds.
    return float(time_ / double(built_->stateLength(state_)));
}

void Animator::play(std::string_view state)
{
    const AnimatorController* c = ensureParameters();
    if (!c) return;
    const int index = c->findState(state);
    if (index < 0) {
        warnOnce("state:" + std::string(state), "Animator on " + inQuotes(objectPath()) + ": controller " + inQuotes(c->name()) + " has no state " + inQuotes(state));
        return;
    }
    enterState(index, 0.0f);
}

// Takes the snapshot for a cross-fade before switching. It reads the transforms as they are now,
// so a fade that interrupts another starts from the half-mixed pose and does not jump. Only what
// the new clip's tracks move is recorded. Without a current state or a new clip there is nothing
// to fade, and the switch is immediate.
void Animator::enterState(int state, float fadeSeconds)
{
    fade_ = {};
    const int clip = built_->states()[std::size_t(state)].clip;
    if (fadeSeconds > 0.0f && state_ >= 0 && clip >= 0) {
        const auto& tracks = built_->clips()[std::size_t(clip)].tracks;
        Binding& b = binding(clip);
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            GameObject* target = b.targets[i].get();
            if (!target) continue;
            FadeFrom from{target, tracks[i].property};
            const Transform& t = target->transform();
            if (tracks[i].property == AnimatorController::Property::Rotation)
                from.rotation = t.localRotation();
            else
                from.vector = tracks[i].property == AnimatorController::Property::Position ? t.localPosition() : t.localScale();
            fade_.from.push_back(from);
        }
        fade_.duration = fadeSeconds;
    }
    state_ = state;
    time_ = 0.0;
    fresh_ = true;
    // Raised even when the same state is entered again, so a handler that restarts its own state
    // also stops the old run's events.
    ++serial_;
}

bool Animator::conditionsHold(const AnimatorController::Transition& t) const
{
    // With an exit time of 1, a clock that rounding left at 0.999995 already passes; without the
    // tolerance the transition would come a frame late.
    if (t.exitTime && double(normalizedTime()) + exitTimeTolerance < double(*t.exitTime)) return false;
    for (const auto& c : t.conditions) {
        const std::size_t p = std::size_t(c.parameter);
        switch (c.test) {
        case AnimatorController::Test::TriggerSet:
            if (!flags_[p]) return false;
            break;
        case AnimatorController::Test::FlagIs:
            if ((flags_[p] != 0) != c.flag) return false;
            break;
        case AnimatorController::Test::Greater:
            if (!(floats_[p] > c.threshold)) return false;
            break;
        case AnimatorController::Test::Less:
            if (!(floats_[p] < c.threshold)) return false;
            break;
        }
    }
    return true;
}

// Takes at most one transition per step: those from any state come first, then those of the
// current state, each in list order, so the order in the file sets priority.
bool Animator::tryTransitions()
{
    for (const bool fromAny : {true, false}) {
        for (const auto& t : built_->transitions()) {
            if (fromAny != (t.from == AnimatorController::anyState)) continue;
            if (!fromAny && t.from != state_) continue;
            // A flag or float that stays true would re-enter the current state on every step. A
            // trigger is used up when its transition is taken, so it may restart the state.
            if (fromAny && t.to == state_ && !t.namesTrigger) continue;
            if (!conditionsHold(t)) continue;
            // Triggers are cleared only when their transition is taken; until then a trigger stays
            // set and can wait for an exit time.
            for (const auto& c : t.conditions)
                if (c.test == AnimatorController::Test::TriggerSet) flags_[std::size_t(c.parameter)] = 0;
            enterState(t.to, t.duration);
            return true;
        }
    }
    return false;
}

// Transitions are tested against the clock as the last step left it, and a state entered here gets
// this step's whole time. Events fire before the pose is written, so handlers still see the
// previous pose.
void Animator::advance(float seconds)
{
    if (!(seconds > 0.0f)) return; // a time scale of 0 holds everything, transitions included
    // Event handlers may swap the controller: keep this one alive until the step ends.
    const std::shared_ptr<const AnimatorController> keep = controller_.target;
    if (!ensureParameters()) return;
    if (state_ < 0) enterState(keep->startState(), 0.0f);
    tryTransitions();

    const float dt = seconds * speed_;
    const auto& state = keep->states()[std::size_t(state_)];
    const double from = time_;
    time_ += double(dt) * double(state.speed);
    const bool includeFrom = fresh_;
    // Cleared before the events fire: a handler that enters a state sets it again, and clearing it
    // later would lose the new state's events at time 0.
    fresh_ = false;
    const unsigned serial = serial_;
    if (state.clip >= 0) fireEvents(keep->clips()[std::size_t(state.clip)], state.loop, from, time_, includeFrom);
    // A handler may have switched state, changed the controller, or removed us.
    if (serial != serial_ || !isActiveAndEnabled()) return;

    if (fade_.duration > 0.0f) fade_.elapsed += dt;
    applyPose();
    // Ended only after the pose is applied, so the last fading frame has full weight and lands
    // exactly on the clip.
    if (fade_.duration > 0.0f && fade_.elapsed >= fade_.duration) fade_ = {};
}

// Fires events in the span after `from` up to and including `to`, so that neighbouring steps never
// fire one twice; includeFrom adds the start itself for a state just entered. Times are unwrapped:
// in a 2 s loop, a step from 1.9 to 2.1 covers loops 0 and 1, and an event at 0 fires at 1 * 2 + 0
// = 2.
void Animator::fireEvents(const AnimatorController::Clip& clip, bool loop, double from, double to, bool includeFrom)
{
    if (clip.events.empty() || to < from) return;
    const double length = double(clip.length);
    const unsigned serial = serial_;
    auto crossed = [&](double at) { return (at > from || (includeFrom && at >= from)) && at <= to; };
    if (!loop) {
        for (const auto& e : clip.events) {
            if (crossed(double(e.time))) dispatch(clip, e);
            if (serial != serial_ || !isActiveAndEnabled()) return;
        }
        return;
    }
    double firstLoop = std::floor(from / length);
    const double lastLoop = std::floor(to / length);
    // After a huge step the earliest loops are dropped and the latest kept.
    firstLoop = std::max(firstLoop, lastLoop - maxLoopsPerStep);
    for (double k = firstLoop; k <= lastLoop; k += 1.0) {
        for (const auto& e : clip.events) {
            if (crossed(k * length + double(e.time))) dispatch(clip, e);
            if (serial != serial_ || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::dispatch(const AnimatorController::Clip& clip, const AnimatorController::Event& event)
{
    if (invokeOperation(gameObject(), event.function, event.argument)) return;
    const ArgKind kind = argKindOf(event.argument);
    warnOnce("event:" + clip.name + ":" + event.function,
             "animation event " + inQuotes(event.function) + " (controller " + inQuotes(built_->name()) + ", clip " + inQuotes(clip.name) + "): no component on " +
                 inQuotes(objectPath()) + " has an operation of that name" + (kind == ArgKind::None ? "" : std::string(" taking ") + argKindName(kind)));
}

// Looks up a clip's targets on first use and keeps them until the controller changes, so a child
// added or renamed later is not picked up. A missing child still gets an empty entry, which keeps
// targets and tracks in step by index.
Animator::Binding& Animator::binding(int clip)
{
    Binding& b = bindings_[std::size_t(clip)];
    if (b.resolved) return b;
    b.resolved = true;
    const auto& c = built_->clips()[std::size_t(clip)];
    for (const auto& track : c.tracks) {
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().findChild(track.path);
        if (!target)
            warnOnce("path:" + c.name + ":" + track.path, "Animator on " + inQuotes(objectPath()) + ": controller " + inQuotes(built_->name()) + ", clip " + inQuotes(c.name) +
                                                             ": no child " + inQuotes(track.path) + "; that track is skipped");
        b.targets.emplace_back(target);
    }
    b.turns.resize(c.tracks.size());
    return b;
}

void Animator::applyPose()
{
    const auto& state = built_->states()[std::size_t(state_)];
    if (state.clip < 0) return;
    const auto& clip = built_->clips()[std::size_t(state.clip)];
    const double length = double(clip.length);
    // At 2.5 s in a 1 s clip, a looping state samples at 0.5 s and any other holds the end at 1 s.
    const float at = float(state.loop ? std::fmod(time_, length) : std::min(time_, length));
    // A fade of 0.4 s that has run 0.1 s gives 0.25: a quarter of the new clip and three quarters
    // of the snapshot.
    const float weight = fade_.duration > 0.0f ? std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f) : 1.0f;
    Binding& b = binding(state.clip);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* target = b.targets[i].get();
        if (!target) continue;
        const auto& track = clip.tracks[i];
        const Vec3 value = track.sample(at);
        const FadeFrom* from = nullptr;
        if (weight < 1.0f)
            for (const auto& f : fade_.from)
                if (f.target.get() == target && f.property == track.property) from = &f;
        Transform& t = target->transform();
        switch (track.property) {
        case AnimatorController::Property::Position: t.setLocalPosition(from ? glm::mix(from->vector, value, weight) : value); break;
        case AnimatorController::Property::Scale: t.setLocalScale(from ? glm::mix(from->vector, value, weight) : value); break;
        case AnimatorController::Property::Rotation: {
            LastTurn& last = b.turns[i];
            // Bit for bit, so that even a zero's sign comes out as fromEulerDegrees gives it.
            if (!last.known || std::memcmp(&last.degrees, &value, sizeof value) != 0) last = {true, value, fromEulerDegrees(value)};
            const Quat q = last.rotation;
            t.setLocalRotation(from ? glm::slerp(from->rotation, q, weight) : q);
            break;
        }
        }
    }
}

} // namespace cd
