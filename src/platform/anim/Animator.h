#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class GameObject;

// A scene field naming a controller file of content/animations/; checked when the scene
// loads, so a typo fails the load instead of a silent animator.
struct AnimatorControllerRef {
    std::shared_ptr<const AnimatorController> target;
    explicit operator bool() const { return target != nullptr; }
};

template <>
struct FieldCodec<AnimatorControllerRef> : PlainCopy<AnimatorControllerRef> {
    static std::string typeName() { return "animation controller"; }
    static FieldError decode(const Value& v, AnimatorControllerRef& out, DecodeContext&);
};

// Plays a controller on its object: parameters set by game code pick transitions between
// states, each state's clip poses children, and clip events call operations of the
// object's components. The AnimationSystem steps every animator once a frame, after
// routines and before late steps, in scaled time (or unscaled, for interface panels that
// animate during a pause). Without an AnimationSystem nothing plays.
//
// Scene fields: "controller" (a controller name), "speed" (1: normal), "unscaledTime".
// Enabling the animator (again) restarts it in the start state; parameter values persist.
class Animator : public Component {
public:
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_.target; }
    void setController(std::shared_ptr<const AnimatorController> controller);
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
    bool unscaledTime() const { return unscaledTime_; }
    void setUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // Parameters by name. A name the controller lacks (or of another kind) is logged once
    // and ignored; getters then answer false or 0.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name);
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name);
    bool hasParameter(std::string_view name) const;

    // "" before the first step or without a controller.
    std::string_view currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    // Clip lengths played since the current state was entered.
    float normalizedTime() const;
    bool isInTransition() const { return fade_.duration > 0.0f; }
    // Switches to a state at once, from its start, without a cross-fade.
    void play(std::string_view state);

    // One animation step of `seconds` (before the animator's own speed). The system calls
    // it; tests may too.
    void advance(float seconds);

    static void describe(ClassBuilder<Animator>& c);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // A turn sampled from the Euler angles a rotation track gave last, kept because a
    // held pose gives the same angles frame after frame.
    struct LastTurn {
        bool known = false;
        Vec3 degrees{0.0f};
        Quat rotation = identityRotation;
    };
    struct Binding {
        bool resolved = false;
        std::vector<Ref<GameObject>> targets; // one per track; empty Ref: missing child
        std::vector<LastTurn> turns;          // one per track
    };
    struct FadeFrom {
        Ref<GameObject> target;
        AnimatorController::Property property;
        Vec3 vector{0.0f};
        Quat rotation = identityRotation;
    };
    struct Fade {
        float elapsed = 0.0f;
        float duration = 0.0f; // 0: no cross-fade running
        std::vector<FadeFrom> from;
    };

    const AnimatorController* ensureParameters();
    int parameterIndex(const std::string& name, AnimatorController::ParameterKind kind, const char* kindName);
    void enterState(int state, float fadeSeconds);
    bool conditionsHold(const AnimatorController::Transition& t) const;
    bool tryTransitions();
    void fireEvents(const AnimatorController::Clip& clip, bool loop, double from, double to, bool includeFrom);
    void dispatch(const AnimatorController::Clip& clip, const AnimatorController::Event& event);
    Binding& binding(int clip);
    void applyPose();
    void warnOnce(const std::string& key, const std::string& text) const;
    std::string objectPath() const;

    AnimatorControllerRef controller_;
    float speed_ = 1.0f;
    bool unscaledTime_ = false;

    std::shared_ptr<const AnimatorController> built_; // what the parameters and bindings are for
    std::vector<float> floats_;
    std::vector<char> flags_; // flags and triggers
    std::vector<Binding> bindings_; // per clip
    int state_ = -1;
    double time_ = 0.0;     // seconds into the current state, unwrapped
    bool fresh_ = true;     // entered and not yet advanced: events at 0 are due
    unsigned serial_ = 0;   // counts state changes, so event handlers that switch state stop the old clip's events
    Fade fade_;
};

// Registers Animator with the component registry.
void registerAnimationComponents();

} // namespace cd
