/*
 * Turns queued pointer and key events into calls on interface controls, touch controls, tap
 * gestures, back bindings and focus listeners. push() only queues; processQueued() then takes the
 * events in order and sends each to handle(), back() or focusLost(). down() decides who owns a
 * finger and keeps that in its Pointer record, which move() and lift() follow until the finger
 * leaves the list. The two frame hooks mark the stretch of the frame in which a pushed event is
 * handled at once.
 */
#include "platform/input/InputSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/BackButtonBinding.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace cd {

namespace {

template <class T>
T* alive(const Ref<Component>& ref)
{
    // The control may have been removed or disabled since the last event, so it is looked up again
    // each time; null means the finger has nobody to report to.
    Component* c = ref.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<T*>(c) : nullptr;
}

bool listed(const std::vector<std::int64_t>& ids, std::int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

InputSystem::InputSystem(World& world) : world_(world)
{
    world_.provide<InputSystem>(this);
    // The went-down and went-up lists are emptied before the queue is handled, so they describe
    // this frame. The flag is set after the pass, and events that arrive later in the phase add to
    // the same lists.
    inputHook_ = world_.addHook(FramePhase::Input, [this](float) {
        wentDown_.clear();
        wentUp_.clear();
        processQueued();
        inputPhase_ = true;
    });
    // Animation hooks run every frame, after the Input phase is over.
    clearHook_ = world_.addHook(FramePhase::Animation, [this](float) { inputPhase_ = false; });
}

InputSystem::~InputSystem()
{
    world_.removeHook(inputHook_);
    world_.removeHook(clearHook_);
    // Another InputSystem may have taken over the service since, and that one must stay
    // registered.
    if (world_.service<InputSystem>() == this) world_.provide<InputSystem>(nullptr);
}

void InputSystem::push(const PointerEvent& event) { queue(event); }

void InputSystem::push(KeyCommand command) { queue(command); }

void InputSystem::queue(const Event& event)
{
    // Events pushed by handlers are not shown to the observer: replaying the outer event runs the
    // handler, which pushes them again.
    if (observer_ && !processing_) observer_(event);
    queue_.push_back(event);
    if (inputPhase_) processQueued();
}

void InputSystem::touchDown(Vec2 p, std::int64_t id) { push(PointerEvent{PointerEvent::Type::Down, id, p}); }
void InputSystem::touchMove(Vec2 p, std::int64_t id) { push(PointerEvent{PointerEvent::Type::Move, id, p}); }
void InputSystem::touchUp(Vec2 p, std::int64_t id) { push(PointerEvent{PointerEvent::Type::Up, id, p}); }
void InputSystem::touchCancel(std::int64_t id)
{
    // A Cancel carries no position of its own, so the finger's last known one is filled in.
    // handle() doesn't read it; only the observer sees it.
    const Pointer* p = find(id);
    push(PointerEvent{PointerEvent::Type::Cancel, id, p ? p->viewport : lastPosition_});
}

void InputSystem::processQueued()
{
    // Handlers may push more (a binding simulating input): those join this same pass.
    if (processing_) return;
    processing_ = true;
    // The loop goes by index and copies each event because a handler's push can grow queue_ and
    // move its storage.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        const Event e = queue_[i];
        if (const auto* pointer = std::get_if<PointerEvent>(&e))
            handle(*pointer);
        else if (std::get<KeyCommand>(e) == KeyCommand::Back)
            back();
        else
            focusLost();
    }
    queue_.clear();
    processing_ = false;
}

Vec2 InputSystem::toCanvas(Vec2 viewport) const
{
    if (const UiSystem* ui = world_.service<UiSystem>()) return ui->viewportToCanvas(viewport);
    return viewport * UiSystem::referenceSize;
}

InputSystem::Pointer* InputSystem::find(std::int64_t id)
{
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const InputSystem::Pointer* InputSystem::find(std::int64_t id) const
{
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void InputSystem::handle(const PointerEvent& e)
{
    using Type = PointerEvent::Type;
    Pointer* p = find(e.pointerId);
    if (e.type != Type::Cancel) lastPosition_ = e.position;
    switch (e.type) {
    case Type::Down:
        // Cancelling the old press keeps pointers_ to one record per id. The lift erases the
        // record, so p must not be used after it.
        if (p) lift(*p, p->viewport, true); // its lift never came
        down(e);
        break;
    case Type::Move:
        if (p) move(*p, e.position);
        break;
    case Type::Up:
        if (p) lift(*p, e.position, false);
        break;
    case Type::Cancel:
        if (p) lift(*p, p->viewport, true);
        break;
    }
}

void InputSystem::down(const PointerEvent& e)
{
    Pointer p;
    p.id = e.pointerId;
    p.viewport = p.pressViewport = e.position;
    p.pressCanvas = toCanvas(e.position);
    p.pressTime = world_.time().unscaledTime();
    wentDown_.push_back(p.id);

    UiSystem* ui = world_.service<UiSystem>();
    const UiHit hit = ui ? ui->hitTest(e.position) : UiHit{};
    const PointerInfo info{p.id, p.pressCanvas, p.pressCanvas, e.position, true};
    // A hit can block the game without naming a control. The finger then belongs to the interface
    // with nobody to call, and its lift is no tap.
    if (hit.blocksGame()) {
        p.overUi = true;
        if (hit.control) {
            p.ui = hit.control;
            hit.control->pointerDown(info);
        }
    } else if (hit.touch) {
        p.beganOnTouchControl = true;
        p.lastTouch = hit.touch;
        // A control that refuses the finger still counts as the last one touched, so move()
        // doesn't offer it the finger again straight away.
        if (hit.touch->touchBegan(info, false)) p.touch = hit.touch;
    }
    pointers_.push_back(std::move(p));
}

void InputSystem::move(Pointer& p, Vec2 viewport)
{
    p.viewport = viewport;
    const Vec2 canvas = toCanvas(viewport);
    // Travel never shrinks: a finger that strays 30 units and comes back to its press point still
    // has 30, too far for a gesture with a maxMovement of 20.
    p.travel = std::max(p.travel, glm::length(canvas - p.pressCanvas));
    PointerInfo info{p.id, canvas, p.pressCanvas, viewport, false};
    UiSystem* ui = world_.service<UiSystem>();

    if (p.overUi) {
        UiControl* control = alive<UiControl>(p.ui);
        if (!control) return;
        info.over = ui && ui->hitTest(viewport).control == control;
        // A control can pass the finger on by returning another one. The old control gets a
        // cancelled lift, so it doesn't click, and the new one a press with "over" worked out
        // afresh; the press point stays the original.
        if (UiControl* next = control->pointerMove(info)) {
            control->pointerUp(info, true);
            p.ui = next;
            info.over = ui && ui->hitTest(viewport).control == next;
            next->pointerDown(info);
        }
        return;
    }

    if (TouchControl* touch = alive<TouchControl>(p.touch)) {
        info.over = true;
        if (touch->touchMoved(info)) return;
        // Having let go, the control is dropped and this same move goes on to look for another one
        // under the finger.
        p.touch = nullptr;
    }
    if (!p.beganOnTouchControl || !ui) return;
    const UiHit hit = ui->hitTest(viewport);
    // The control the finger was last on is skipped until another has been offered it: from A the
    // finger can go to B and then back to A, but not from A straight to A.
    if (!hit.touch || hit.touch == p.lastTouch.get()) return;
    p.lastTouch = hit.touch;
    info.over = true;
    if (hit.touch->touchBegan(info, true)) p.touch = hit.touch;
}

void InputSystem::lift(Pointer& p, Vec2 viewport, bool cancelled)
{
    p.viewport = viewport;
    const Vec2 canvas = toCanvas(viewport);
    p.travel = std::max(p.travel, glm::length(canvas - p.pressCanvas));
    PointerInfo info{p.id, canvas, p.pressCanvas, viewport, false};
    // p refers to an element of pointers_, so it is copied before the erase and only the copy is
    // used from there on.
    const Pointer gone = p;
    // Out of the list first: a handler may ask whether it is still down.
    std::erase_if(pointers_, [&](const Pointer& x) { return x.id == gone.id; });
    wentUp_.push_back(gone.id);

    if (gone.overUi) {
        if (UiControl* control = alive<UiControl>(gone.ui)) {
            UiSystem* ui = world_.service<UiSystem>();
            info.over = ui && ui->hitTest(viewport).control == control;
            control->pointerUp(info, cancelled);
        }
        return;
    }
    if (TouchControl* touch = alive<TouchControl>(gone.touch)) touch->touchEnded(info, cancelled);
    if (cancelled) return;

    const double held = world_.time().unscaledTime() - gone.pressTime;
    std::vector<TapGesture*> gestures;
    // The cached list includes inactive gestures, so they are filtered here. The choice is made
    // before the first listener runs: a gesture enabled by one doesn't get this tap.
    for (TapGesture* g : tapGestures())
        if (g->isActiveAndEnabled()) gestures.push_back(g);
    for (TapGesture* g : gestures) g->offer(viewport, held, gone.travel);
}

const std::vector<TapGesture*>& InputSystem::tapGestures()
{
    // The cache holds plain pointers, so it relies on the hierarchy version changing whenever a
    // gesture is added or removed.
    if (gesturesVersion_ == world_.hierarchyVersion()) return gestures_;
    gesturesVersion_ = world_.hierarchyVersion();
    gestures_.clear();
    world_.forEachObject([&](GameObject& o) {
        if (o.isBeingRemoved()) return;
        for (TapGesture* g : o.getComponents<TapGesture>())
            if (!g->isBeingRemoved()) gestures_.push_back(g);
    });
    return gestures_;
}

int InputSystem::addFocusLostListener(std::function<void()> listener)
{
    // Ids are not reused, so removing an old id twice can't take out a newer listener.
    focusLostListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void InputSystem::removeFocusLostListener(int id)
{
    std::erase_if(focusLostListeners_, [id](const auto& entry) { return entry.first == id; });
}

void InputSystem::focusLost()
{
    // A listener may remove itself or others.
    const auto listeners = focusLostListeners_;
    for (const auto& entry : listeners) {
        const int id = entry.first;
        if (std::any_of(focusLostListeners_.begin(), focusLostListeners_.end(), [id](const auto& e) { return e.first == id; }))
            entry.second();
    }
}

void InputSystem::back()
{
    UiSystem* ui = world_.service<UiSystem>();
    const GameObject* cover = ui ? ui->coveringCanvas() : nullptr;
    // With a covering canvas only the bindings on it or below it count. Without one the walk up
    // the parents matches nothing and every object passes.
    auto underCover = [cover](const GameObject& o) {
        for (const GameObject* up = &o; up; up = up->parent())
            if (up == cover) return true;
        return cover == nullptr;
    };
    BackButtonBinding* last = nullptr;
    world_.forEachObject([&](GameObject& o) {
        for (BackButtonBinding* b : o.getComponents<BackButtonBinding>())
            if (b->isActiveAndEnabled() && underCover(o)) last = b;
    });
    // Fired after the walk, since a binding may change the hierarchy being walked.
    if (last) last->fire();
}

std::optional<Vec2> InputSystem::position(std::int64_t id) const
{
    if (const Pointer* p = find(id)) return p->viewport;
    return std::nullopt;
}

bool InputSystem::isDown(std::int64_t id) const { return find(id) != nullptr; }
// A finger that goes down and lifts within one pass is in both lists, though isDown() is already
// false for it.
bool InputSystem::wentDown(std::int64_t id) const { return listed(wentDown_, id); }
bool InputSystem::wentUp(std::int64_t id) const { return listed(wentUp_, id); }

bool InputSystem::isOverUi(std::int64_t id) const
{
    // False once the finger has lifted, even in the frame where wentUp() reports it.
    const Pointer* p = find(id);
    return p && p->overUi;
}

} // namespace cd
