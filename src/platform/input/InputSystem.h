#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/input/PointerEvent.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace cd {

class World;
class Component;
class TapGesture;

// Fingers, the mouse (finger 0) and the back key, for one world
// (world.service<InputSystem>()). Positions are normalised viewport coordinates:
// (0, 0) top left, (1, 1) bottom right.
//
// Events are queued by push() and handled in the world's Input phase, in order; one
// pushed during the Input phase after the queue was handled (a window layer whose
// Input hook runs after ours) is handled at once, so none waits a frame.
//
// Where a finger goes down decides who gets it, by the interface's hit test (UiSystem):
//  * an interface control (a button, a scroll view, an image or text that catches
//    presses): the control gets it, through to its lift, and the game never sees it;
//  * a touch control (the touchpad, touch zones): the control follows it, and the
//    finger is a touch on the game;
//  * nothing: a touch on the game.
// A touch on the game that lifts soon enough and near enough is a tap for every active
// TapGesture. A finger that began on a touch control and was let go (or turned away) by
// it passes to the next other touch control it slides onto. A Cancel is handled as a lift, except that nothing
// fires: no click, no tap.
class InputSystem {
public:
    using Event = std::variant<PointerEvent, KeyCommand>;
    using Observer = std::function<void(const Event&)>;

    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void push(const PointerEvent& event);
    void push(KeyCommand command);

    // For tests and scripted play: queue one event, handled in the next Input phase
    // (or by processQueued()).
    void touchDown(Vec2 viewportPoint, std::int64_t pointerId = 0);
    void touchMove(Vec2 viewportPoint, std::int64_t pointerId = 0);
    void touchUp(Vec2 viewportPoint, std::int64_t pointerId = 0);
    void touchCancel(std::int64_t pointerId = 0);
    void pressBack() { push(KeyCommand::Back); }
    void loseFocus() { push(KeyCommand::FocusLost); }

    // Called in the Input phase when the player leaves the game (KeyCommand::FocusLost).
    // Returns an id for removeFocusLostListener.
    int addFocusLostListener(std::function<void()> listener);
    void removeFocusLostListener(int id);

    // Sees every event pushed from outside (a window, the bot, a replay), as it is
    // queued: what a run's recorder writes down. Null stops it.
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // Handles everything queued. The Input hook calls it each frame.
    void processQueued();

    // The last position any pointer reported (the mouse's even with no button held).
    Vec2 pointerPosition() const { return lastPosition_; }
    // Where that finger is, if it is down.
    std::optional<Vec2> position(std::int64_t pointerId) const;
    bool isDown(std::int64_t pointerId = 0) const;
    std::size_t fingersDown() const { return pointers_.size(); }
    // Went down / lifted during this frame's Input phase.
    bool wentDown(std::int64_t pointerId = 0) const;
    bool wentUp(std::int64_t pointerId = 0) const;
    // The finger went down on the interface: it is not a touch on the game.
    bool isOverUi(std::int64_t pointerId = 0) const;

private:
    struct Pointer {
        std::int64_t id = 0;
        Vec2 viewport{0.0f};
        Vec2 pressViewport{0.0f};
        Vec2 pressCanvas{0.0f};
        double pressTime = 0.0;
        float travel = 0.0f;        // furthest distance from the press point, canvas units
        Ref<Component> ui;          // the interface control that has it
        bool overUi = false;        // went down on the interface
        Ref<Component> touch;       // the touch control following it
        bool beganOnTouchControl = false;
        Ref<Component> lastTouch;   // the touch control it was last on: it is not handed back to that one
    };
    void queue(const Event& event);
    void handle(const PointerEvent& e);
    void down(const PointerEvent& e);
    void move(Pointer& p, Vec2 viewport);
    void lift(Pointer& p, Vec2 viewport, bool cancelled);
    void back();
    void focusLost();
    const std::vector<TapGesture*>& tapGestures();
    Pointer* find(std::int64_t id);
    const Pointer* find(std::int64_t id) const;
    Vec2 toCanvas(Vec2 viewport) const;

    World& world_;
    int inputHook_ = 0;
    int clearHook_ = 0;
    bool inputPhase_ = false; // between our Input hook and the end of the Input phase
    bool processing_ = false;
    std::vector<Event> queue_;
    Observer observer_;
    std::vector<std::pair<int, std::function<void()>>> focusLostListeners_;
    int nextListenerId_ = 1;
    std::vector<Pointer> pointers_;
    std::vector<std::int64_t> wentDown_;
    std::vector<std::int64_t> wentUp_;
    Vec2 lastPosition_{0.5f};
    // Every TapGesture of the world, in hierarchy order, and the world's hierarchy
    // version they were gathered at.
    std::vector<TapGesture*> gestures_;
    std::uint64_t gesturesVersion_ = ~std::uint64_t(0);
};

} // namespace cd
