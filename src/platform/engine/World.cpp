/*
 * Owns the object tree and runs it one frame at a time. step advances the clock, then runs hooks,
 * fixed steps, pending starts, updates, routines, late updates, removal and scene loading in a
 * fixed order. Components come in through componentAdded, addRoots or enterWorld, which list them
 * for stepping, wake them and queue their start. Removal has two stages: objects and components
 * are first stopped and marked, and freeRemoved deletes them later, so that pointers held by a
 * running walk stay good. Walks go by index or over snapshots because the handlers they call may
 * change the lists.
 */
#include "platform/engine/World.h"

#include "platform/scene/ClassInfo.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace cd {

namespace {

// Scene loads and start steps that keep creating more work are cut off here rather
// than hanging the frame.
constexpr int maxCascade = 64;

// Goes depth first, parent before children, and includes inactive and removed objects. A visitor
// that returns early skips just that object, not its children, so callers test the state of each
// object themselves.
template <class Visit>
void visitSubtree(GameObject& object, Visit&& visit)
{
    visit(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) visitSubtree(object.child(i), visit);
}

} // namespace

// Says what a copied reference should point at: the copy if the original lies in the cloned tree,
// otherwise the original itself, so links to outside objects are kept and null stays null. The
// order list keeps the pairs in creation order, which the hash maps do not.
class CloneMapping final : public CloneMap {
public:
    GameObject* map(GameObject* original) const override
    {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* map(Component* original) const override
    {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
    std::unordered_map<GameObject*, GameObject*> objects;
    std::unordered_map<Component*, Component*> components;
    std::vector<std::pair<const Component*, Component*>> order;
};

World::World(Log& log, SettingsStore& store, std::uint64_t seed) : log_(log), store_(store), random_(seed) {}

World::~World()
{
    // Goes first so that onDisable and onDestroy still run in a working world. Routine handles are
    // not owned by their entries, so the ones left over are destroyed by hand.
    removeAllRoots(/*keepPersistent=*/false);
    for (auto& entry : routines_) entry->handle.destroy();
    for (auto& entry : newRoutines_) entry->handle.destroy();
}

// Frame ------------------------------------------------------------------------------

void World::step(float unscaledSeconds)
{
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(unscaledSeconds >= 0.0f)) unscaledSeconds = 0.0f;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = unscaledSeconds;
    time_.unscaledTime_ += unscaledSeconds;
    // Only scaled time is capped. A 1 s frame at time scale 0.5 adds 1 to unscaledTime_ but about
    // 0.167 to time_.
    time_.deltaTime_ = std::min(unscaledSeconds, Time::maximumDeltaTime) * time_.timeScale_;
    time_.time_ += time_.deltaTime_;

    runHooks(FramePhase::Input, unscaledSeconds);
    runFixedSteps();
    runPendingStarts();
    stepComponents(updaters_, [](Component& c) { c.update(); });
    resumeRoutines(false);
    runHooks(FramePhase::Animation, time_.deltaTime_);
    stepComponents(lateUpdaters_, [](Component& c) { c.lateUpdate(); });
    freeRemoved();
    processPendingSceneLoad();
    runHooks(FramePhase::Render, unscaledSeconds);
}

void World::runFixedSteps()
{
    // The cap bounds the catch-up work: at most 0.3333333 s is held, which is 16 steps of 0.02 s,
    // with about 0.013 s carried over to the next frame.
    time_.fixedAccumulator_ = std::min(time_.fixedAccumulator_ + time_.deltaTime_, double(Time::maximumDeltaTime));
    // The small tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (time_.fixedAccumulator_ >= time_.fixedDeltaTime_ - 1e-7) {
        time_.fixedAccumulator_ -= time_.fixedDeltaTime_;
        // While this is set, deltaTime() answers with the fixed step length. Within a step,
        // components go first, then the physics hooks, then the routines waiting for a fixed step.
        time_.inFixedStep_ = true;
        stepComponents(fixedUpdaters_, [](Component& c) { c.fixedUpdate(); });
        runHooks(FramePhase::Physics, time_.fixedDeltaTime_);
        resumeRoutines(true);
        time_.inFixedStep_ = false;
    }
}

void World::runPendingStarts()
{
    for (int pass = 0; pass < maxCascade && !pendingStarts_.empty(); ++pass) {
        // Taken out as a batch because start() may create components that queue themselves. Those
        // run in the next pass of the same frame; what is left after 64 passes waits for the next
        // frame.
        std::vector<Component*> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        std::vector<std::pair<int, Component*>> ordered;
        ordered.reserve(batch.size());
        for (Component* c : batch) {
            const ClassInfo* info = ComponentRegistry::instance().find(*c);
            ordered.emplace_back(info ? info->startOrder : 0, c);
        }
        // Lower startOrder goes first, and the stable sort keeps components of equal order in the
        // sequence in which they were queued.
        std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [order, c] : ordered) {
            // Cleared before the readiness test, or a component skipped here could not be queued
            // again by a later enable.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue; // requeued when it becomes ready
            // Set before the call, so that a component which disables and enables itself inside
            // start() is not queued a second time.
            c->started_ = true;
            c->start();
        }
    }
}

template <class Step>
void World::stepComponents(StepList& list, Step step)
{
    // Components added during the walk have not started and are skipped; removed ones
    // stay in the list, inert, until the end of the frame. A component whose class does
    // not override this step shows it the first time it takes it; after the walk every
    // component of that class leaves the list, asleep or not.
    bool learned = false;
    // Runs by index because a step may add components, and the growing vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < list.members.size(); ++i) {
        Component* c = list.members[i];
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        step(*c);
        if (c->unusedSteps_ & list.kind) {
            unusedStepsByClass_[std::type_index(typeid(*c))] |= list.kind;
            learned = true;
        }
    }
    if (learned) dropClassesWithoutStep(list);
}

void World::dropClassesWithoutStep(StepList& list)
{
    // Matches on the derived class, so one component's first step also takes its classmates off
    // this list.
    std::erase_if(list.members, [&](const Component* c) {
        const auto known = unusedStepsByClass_.find(std::type_index(typeid(*c)));
        return known != unusedStepsByClass_.end() && (known->second & list.kind);
    });
}

// components_ takes in every component, since freeRemoved looks there for the ones due an
// onDestroy. The step lists leave out a class already known not to use them: once one instance has
// shown that it has no lateUpdate, later instances never join lateUpdaters_.
void World::addToStepLists(Component& c)
{
    components_.push_back(&c);
    const auto known = unusedStepsByClass_.find(std::type_index(typeid(c)));
    const std::uint8_t unused = known == unusedStepsByClass_.end() ? 0 : known->second;
    for (StepList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_})
        if (!(unused & list->kind)) list->members.push_back(&c);
}

int World::addHook(FramePhase phase, FrameHook hook)
{
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void World::removeHook(int id)
{
    // A hook may remove itself or another while hooks run: mark it, drop it afterwards.
    for (auto& h : hooks_)
        if (h.id == id) h.run = nullptr;
    // Erasing during a walk would shift the indices runHooks is using, so then the emptied entry
    // stays until the outermost walk ends.
    if (hookDepth_ == 0) std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
}

void World::runHooks(FramePhase phase, float seconds)
{
    // Counts nested calls, since a hook may lead to another runHooks. The loop reads the size
    // afresh on each turn, so a hook added for the current phase runs in this same walk.
    ++hookDepth_;
    for (std::size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].run) {
            FrameHook run = hooks_[i].run; // the hook may remove itself (or add others) while it runs
            run(seconds);
        }
    --hookDepth_;
    if (hookDepth_ == 0) std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
}

// Routines ---------------------------------------------------------------------------

RoutineId World::startRoutine(Component& owner, Routine routine)
{
    // From here on this function owns the coroutine frame and must destroy it if it refuses to
    // start. 0 is the answer when nothing was started.
    Routine::Handle handle = routine.release();
    if (!handle) return 0;
    if (owner.removed_ || !owner.owner_->activeInHierarchy()) {
        log_.warning("routine not started: object \"" + owner.owner_->name() + "\" is inactive");
        handle.destroy();
        return 0;
    }
    // Held by pointer so that the reference below stays good when the vectors grow during the
    // first run.
    auto entry = std::make_unique<RoutineEntry>(RoutineEntry{nextRoutineId_++, &owner, handle});
    RoutineEntry& started = *entry;
    const RoutineId id = started.id; // the entry may be gone once its first run ends
    // Queued before its first run, so that it can be stopped from inside that run.
    (walkingRoutines_ ? newRoutines_ : routines_).push_back(std::move(entry));
    const bool wasWalking = walkingRoutines_;
    walkingRoutines_ = true; // routines started from inside this one queue up behind it
    // Runs the routine up to its first wait before startRoutine returns, so the caller sees the
    // effects of that part at once.
    resume(started);
    walkingRoutines_ = wasWalking;
    if (!wasWalking) {
        for (auto& e : newRoutines_) routines_.push_back(std::move(e));
        newRoutines_.clear();
        // Sweeps up a routine that finished or was stopped in its first run. The erase and the
        // destroy belong together, because the entry holds the last handle to the frame.
        std::erase_if(routines_, [](const auto& e) {
            if (!e->cancelled) return false;
            e->handle.destroy();
            return true;
        });
    }
    return id;
}

void World::resume(RoutineEntry& entry)
{
    // A finished routine is just marked, because callers may be walking the list; their sweep
    // destroys it. One stopped during its own run gets no new wait.
    entry.handle.resume();
    if (entry.handle.done())
        entry.cancelled = true;
    else if (!entry.cancelled)
        scheduleWait(entry);
}

void World::scheduleWait(RoutineEntry& entry)
{
    const RoutineWait& wait = entry.handle.promise().wait;
    // The waits that check afterFrame need a higher frame count, so even a wait of 0 seconds lasts
    // until the next frame.
    entry.afterFrame = time_.frameCount_;
    switch (wait.kind) {
    // The end time is fixed once, on the clock that matches the wait: 0.5 s begun at time_ 10 ends
    // in the first frame where time_ is at least 10.5.
    case RoutineWait::Kind::ScaledSeconds: entry.resumeAt = time_.time_ + wait.seconds; break;
    case RoutineWait::Kind::UnscaledSeconds: entry.resumeAt = time_.unscaledTime_ + wait.seconds; break;
    default: entry.resumeAt = 0.0; break;
    }
}

// Marks and does not destroy, since a routine may stop itself and its frame is then still running.
// Both lists are searched because routines started during a walk sit in newRoutines_. An id that
// is no longer there changes nothing.
void World::stopRoutine(RoutineId id)
{
    for (auto* list : {&routines_, &newRoutines_})
        for (auto& e : *list)
            if (e->id == id) e->cancelled = true;
}

void World::stopRoutinesOf(const Component& owner)
{
    for (auto* list : {&routines_, &newRoutines_})
        for (auto& e : *list)
            if (e->owner == &owner) e->cancelled = true;
}

// Called with true inside each fixed step and with false once per frame, after the updates. Only
// FixedStep waits answer to the first, and all the others answer to the second.
void World::resumeRoutines(bool fixedStep)
{
    const bool wasWalking = walkingRoutines_;
    walkingRoutines_ = true;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.cancelled) continue;
        const RoutineWait& wait = e.handle.promise().wait;
        bool ready = false;
        switch (wait.kind) {
        case RoutineWait::Kind::FixedStep: ready = fixedStep; break;
        case RoutineWait::Kind::Frame: ready = !fixedStep && time_.frameCount_ > e.afterFrame; break;
        case RoutineWait::Kind::ScaledSeconds:
            ready = !fixedStep && time_.frameCount_ > e.afterFrame && time_.time_ >= e.resumeAt;
            break;
        case RoutineWait::Kind::UnscaledSeconds:
            ready = !fixedStep && time_.frameCount_ > e.afterFrame && time_.unscaledTime_ >= e.resumeAt;
            break;
        case RoutineWait::Kind::None: ready = !fixedStep; break;
        }
        if (ready) resume(e);
    }
    walkingRoutines_ = wasWalking;
    std::erase_if(routines_, [](const auto& e) {
        if (!e->cancelled) return false;
        e->handle.destroy();
        return true;
    });
    // Joined after the sweep. One that already ended in its first run comes along marked as
    // cancelled, is skipped by later walks and goes at the next sweep.
    for (auto& e : newRoutines_) routines_.push_back(std::move(e));
    newRoutines_.clear();
}

// Lifecycle --------------------------------------------------------------------------

void World::awakeAndEnable(Component& c)
{
    if (c.removed_ || !c.owner_->activeInHierarchy()) return;
    // awake runs once, the first time the object is active, even if the component itself is
    // disabled.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        // awake may have removed the component or switched off its object, in which case it must
        // not be enabled.
        if (c.removed_ || !c.owner_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.running_) {
        // running_ pairs the two handlers: onDisable runs only after an onEnable. It is set first,
        // so a component that disables itself inside onEnable still gets its onDisable.
        c.running_ = true;
        c.onEnable();
        queueStart(c);
    }
}

void World::disable(Component& c)
{
    if (!c.running_) return;
    c.running_ = false;
    c.onDisable();
}

void World::queueStart(Component& c)
{
    // started_ limits start() to one run in a lifetime, and startQueued_ keeps a component from
    // standing in the queue twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
}

void World::componentAdded(Component& c)
{
    ++hierarchyVersion_;
    addToStepLists(c);
    awakeAndEnable(c);
}

void World::componentEnabledChanged(Component& c)
{
    // Disabling a component leaves its routines running. Deactivating its object or removing it is
    // what stops them.
    if (c.enabled_)
        awakeAndEnable(c);
    else
        disable(c);
}

void World::removeComponent(Component& c)
{
    ++hierarchyVersion_;
    disable(c);
    stopRoutinesOf(c);
    // The component stays in memory and in the lists until freeRemoved; the step walks and
    // awakeAndEnable pass over it from now on.
    c.removed_ = true;
    removalsPending_ = true;
}

void World::onActivated(GameObject& object)
{
    // Gathered before anything wakes, because awake and onEnable may add children or components
    // and so change the vectors being visited.
    std::vector<Component*> waking;
    visitSubtree(object, [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components_) waking.push_back(c.get());
    });
    for (Component* c : waking) awakeAndEnable(*c);
}

void World::onDeactivated(GameObject& object)
{
    std::vector<Component*> stopping;
    visitSubtree(object, [&](GameObject& o) {
        for (auto& c : o.components_) stopping.push_back(c.get());
    });
    for (Component* c : stopping) {
        if (c->owner_->activeInHierarchy()) continue; // reactivated by an earlier onDisable
        disable(*c);
        stopRoutinesOf(*c);
    }
}

void World::addRoots(std::vector<std::unique_ptr<GameObject>> roots)
{
    ++hierarchyVersion_;
    // All roots are attached and in roots_ before any component wakes, so an awake handler can
    // find objects from any part of the new scene.
    std::vector<GameObject*> added;
    for (auto& root : roots) {
        added.push_back(root.get());
        root->parent_ = nullptr;
        root->attachSubtree(*this);
        root->refreshActiveInHierarchy();
        roots_.push_back(std::move(root));
    }
    std::vector<Component*> created;
    // Collected in full before waking: a component added by an awake handler lists itself through
    // componentAdded, and collecting it again would list it twice.
    for (GameObject* root : added) collectComponents(*root, created);
    // Every component is awoken before any start step runs (they run next frame).
    for (Component* c : created) awakeAndEnable(*c);
}

void World::enterWorld(GameObject& object)
{
    std::vector<Component*> created;
    collectComponents(object, created);
    for (Component* c : created) awakeAndEnable(*c);
}

// Must meet each component just once. A second call on the same subtree would put it on the step
// lists twice, and it would be stepped twice a frame.
void World::collectComponents(GameObject& object, std::vector<Component*>& created)
{
    visitSubtree(object, [&](GameObject& o) {
        for (auto& c : o.components_) {
            c->owner_ = &o;
            addToStepLists(*c);
            created.push_back(c.get());
        }
    });
}

// Objects ----------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent)
{
    ++hierarchyVersion_;
    auto object = std::make_unique<GameObject>(std::move(name));
    // The reference outlives the move below, as only the pointer goes to the parent or to roots_.
    GameObject& created = *object;
    created.world_ = this;
    if (parent) {
        created.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    created.refreshActiveInHierarchy();
    return created;
}

void World::forEachObject(const std::function<void(GameObject&)>& visit) const
{
    // The visitor must not add or remove roots, since this loop holds an iterator into roots_.
    for (const auto& root : roots_) visitSubtree(*root, visit);
}

namespace {

// The first active object along `path` below `node`, trying every same-named child.
GameObject* findActiveAlong(GameObject& node, std::string_view path)
{
    // No path left means that node itself is the target. For "Canvas/Panel/Button", find matches
    // the root "Canvas" and passes "Panel/Button"; the next call looks for "Button" below a
    // "Panel" and the last one gets an empty path.
    if (path.empty()) return node.activeInHierarchy() ? &node : nullptr;
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        GameObject& child = node.child(i);
        if (child.name() != name || !child.activeInHierarchy()) continue;
        // If this branch fails, the loop goes on to the next child of the same name, so a first
        // "Panel" without a "Button" does not hide a second one that has it.
        if (GameObject* found = findActiveAlong(child, rest)) return found;
    }
    return nullptr;
}

} // namespace

GameObject* World::find(std::string_view nameOrPath) const
{
    // A slash ties the search to the roots: "Panel/Button" is found only if "Panel" is a root. A
    // plain name matches at any depth, the first active one in depth-first order.
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& root : roots_) {
            if (root->name() != rootName || !root->activeInHierarchy()) continue;
            if (GameObject* found = findActiveAlong(*root, nameOrPath.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (const auto& root : roots_) {
        visitSubtree(*root, [&](GameObject& o) {
            // The visit cannot be cut short, so the test on found keeps later matches from
            // replacing the first.
            if (!found && o.activeInHierarchy() && o.name() == nameOrPath) found = &o;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const
{
    std::vector<GameObject*> found;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) found.push_back(&o);
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const
{
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::unique_ptr<GameObject> World::cloneTree(const GameObject& original, CloneMapping& mapping, Log& log)
{
    auto copy = std::make_unique<GameObject>(original.name());
    copy->setTag(original.tag());
    copy->setActive(original.activeSelf());
    copy->transform().setLocalPosition(original.transform().localPosition());
    copy->transform().setLocalRotation(original.transform().localRotation());
    copy->transform().setLocalScale(original.transform().localScale());
    // Recorded for the second pass in instantiateWithPose, which needs the whole tree mapped
    // before it copies any field.
    mapping.objects[const_cast<GameObject*>(&original)] = copy.get();
    for (const auto& c : original.components()) {
        // Components and children already marked as removed are not carried over into the copy.
        if (c->removed_) continue;
        const ClassInfo* info = ComponentRegistry::instance().find(*c);
        if (!info) {
            log.error("cannot copy a component of an unregistered class on \"" + original.name() + "\"");
            continue;
        }
        Component& made = copy->addComponent(info->create());
        made.setEnabled(c->enabled());
        mapping.components[c.get()] = &made;
        mapping.order.emplace_back(c.get(), &made);
    }
    for (std::size_t i = 0; i < original.childCount(); ++i) {
        const GameObject& child = original.child(i);
        if (child.isBeingRemoved()) continue;
        auto childCopy = cloneTree(child, mapping, log);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    copy->refreshActiveInHierarchy();
    return copy;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent)
{
    return instantiateWithPose(original, parent, std::pair{position, rotation});
}

GameObject& World::instantiate(const GameObject& original, GameObject* parent)
{
    return instantiateWithPose(original, parent, std::nullopt);
}

GameObject& World::instantiateWithPose(const GameObject& original, GameObject* parent, std::optional<std::pair<Vec3, Quat>> pose)
{
    CloneMapping mapping;
    std::unique_ptr<GameObject> copy = cloneTree(original, mapping, log_);
    // Fields are copied after the whole tree exists, because a field may refer to an object cloned
    // later than its owner. A reference to a child of the original becomes one to the copied
    // child, while one to an object outside stays as it was.
    for (const auto& [source, target] : mapping.order) {
        const ClassInfo* info = ComponentRegistry::instance().find(*source);
        // info needs no null check: cloneTree puts only components of registered classes into
        // order.
        for (const auto& field : info->fields) field.copy(source, target, mapping);
    }
    ++hierarchyVersion_;
    GameObject& placed = *copy;
    // In place, posed and under its parent before any of its components wakes up.
    if (parent && parent->world_ == this) {
        placed.parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    placed.attachSubtree(*this);
    placed.refreshActiveInHierarchy();
    // The pose is in world space, so the parent link must be in place for the conversion: under an
    // unrotated, unscaled parent at x 10, a pose at x 12 is stored as 2. Without a pose, the
    // original's local values apply relative to the new parent.
    if (pose) placed.transform().setPositionAndRotation(pose->first, pose->second);
    enterWorld(placed);
    return placed;
}

void World::destroy(GameObject& object, float delaySeconds)
{
    if (object.world_ != this || object.removed_) return;
    // The delay counts in scaled time, and the object lives on as normal until then. A delay of 2
    // s asked for at time_ 10 is carried out by the first freeRemoved with time_ at 12 or more.
    if (delaySeconds > 0.0f) {
        delayedRemovals_.push_back({&object, time_.time_ + delaySeconds});
        return;
    }
    markRemoved(object);
}

void World::markRemoved(GameObject& object)
{
    if (object.removed_) return;
    ++hierarchyVersion_;
    std::vector<Component*> stopping;
    visitSubtree(object, [&](GameObject& o) {
        // The whole subtree is flagged before any onDisable runs, so a handler that calls destroy
        // on one of these objects has no effect.
        o.removed_ = true;
        for (auto& c : o.components_) stopping.push_back(c.get());
    });
    object.refreshActiveInHierarchy();
    for (Component* c : stopping) {
        disable(*c);
        stopRoutinesOf(*c);
        c->removed_ = true;
    }
    removalsPending_ = true;
}

void World::freeRemoved()
{
    std::erase_if(delayedRemovals_, [&](const DelayedRemoval& d) {
        GameObject* o = d.object.get();
        // The object was already freed in some other way, so there is nothing left to remove.
        if (!o) return true;
        if (time_.time_ < d.at) return false;
        markRemoved(*o);
        return true;
    });

    for (int pass = 0; pass < maxCascade && removalsPending_; ++pass) {
        removalsPending_ = false;
        // What this pass frees is fixed before any onDestroy runs: whatever those
        // handlers remove is freed, with its own onDestroy, in the next pass.
        std::vector<Component*> doomed;
        // Taken from components_, which also covers components of removed objects, so onDestroy
        // goes out in the order in which components were listed.
        for (Component* c : components_)
            if (c->removed_) doomed.push_back(c);
        std::vector<GameObject*> freeing;
        std::vector<Component*> looseComponents;
        std::function<void(GameObject&)> collect = [&](GameObject& o) {
            // Stops at the topmost removed object, since deleting it deletes everything below.
            // Listing a removed child as well would free it twice.
            if (o.removed_) {
                freeing.push_back(&o);
                return;
            }
            for (auto& c : o.components_)
                if (c->removed_) looseComponents.push_back(c.get());
            for (auto& child : o.children_) collect(*child);
        };
        for (auto& root : roots_) collect(*root);
        if (!freeing.empty() || !looseComponents.empty()) ++hierarchyVersion_;

        // A component that never woke gets no onDestroy. All the handlers run before anything is
        // deleted, so they can still reach one another.
        for (Component* c : doomed)
            if (c->awoken_) c->onDestroy();

        // Holds every component about to be deleted. The lists below must drop these pointers
        // before the memory goes, or the next frame would step freed components.
        std::unordered_set<const Component*> gone(looseComponents.begin(), looseComponents.end());
        for (GameObject* o : freeing)
            visitSubtree(*o, [&](GameObject& member) {
                for (auto& c : member.components_) gone.insert(c.get());
            });
        std::erase_if(components_, [&](Component* c) { return gone.contains(c); });
        for (StepList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_})
            std::erase_if(list->members, [&](Component* c) { return gone.contains(c); });
        std::erase_if(pendingStarts_, [&](Component* c) { return gone.contains(c); });
        for (auto* list : {&routines_, &newRoutines_})
            std::erase_if(*list, [&](const auto& e) {
                // Frames are destroyed while their owner still exists, as the locals inside may
                // refer to it.
                if (!e->cancelled && !gone.contains(e->owner)) return false;
                e->handle.destroy();
                return true;
            });

        for (Component* c : looseComponents)
            std::erase_if(c->owner_->components_, [&](const auto& owned) { return owned.get() == c; });
        // Deleting comes last. takeRoot hands back the owning pointer, and dropping that result
        // deletes the tree.
        for (GameObject* o : freeing) {
            if (o->parent_)
                o->parent_->detachChild(*o);
            else
                takeRoot(*o);
        }
    }
}

void World::removeAllRoots(bool keepPersistent)
{
    // onDisable handlers may create objects; walk a snapshot of the roots.
    std::vector<GameObject*> leaving;
    for (auto& root : roots_)
        if (!keepPersistent || !root->persistent_) leaving.push_back(root.get());
    for (GameObject* root : leaving) markRemoved(*root);
    // Frees at once and not at the end of the frame, so that the old objects are gone before a new
    // scene is added.
    freeRemoved();
}

// Marks the root because removeAllRoots decides root by root; the whole tree around the object
// stays with it.
void World::keepAcrossScenes(GameObject& object) { object.root().persistent_ = true; }

std::unique_ptr<GameObject> World::takeRoot(GameObject& object)
{
    // An object that is not a root yields null and changes nothing.
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void World::adoptRoot(std::unique_ptr<GameObject> object)
{
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

// Scenes -----------------------------------------------------------------------------

void World::loadScene(std::string name) { pendingScene_ = std::move(name); }

bool World::hasScene(std::string_view name) const { return sceneSource_ && sceneSource_->hasScene(name); }

void World::loadScene(int buildIndex)
{
    if (!sceneSource_ || buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        log_.error("no scene at build index " + std::to_string(buildIndex));
        return;
    }
    // Only notes the request: step carries it out near the end of the frame, and a later request
    // before then replaces it. A bad index leaves an earlier request standing.
    loadScene(sceneSource_->buildList()[std::size_t(buildIndex)]);
}

int World::activeSceneBuildIndex() const
{
    if (!sceneSource_) return -1;
    const auto& list = sceneSource_->buildList();
    auto it = std::find(list.begin(), list.end(), activeSceneName_);
    // The active scene may be missing from the build list, and that also gives -1.
    return it == list.end() ? -1 : int(it - list.begin());
}

int World::sceneCountInBuildSettings() const { return sceneSource_ ? int(sceneSource_->buildList().size()) : 0; }

std::optional<std::string> World::loadSceneNow(std::string_view name)
{
    if (!sceneSource_) return std::string("no scene source");
    // Built before the current scene is touched, so a failed load leaves the running scene as it
    // was. The caller gets the error text, or nullopt on success.
    BuiltScene scene = sceneSource_->buildScene(name);
    if (!scene.ok()) {
        log_.error(scene.error);
        return scene.error;
    }
    replaceScene(std::move(scene), std::string(name));
    return std::nullopt;
}

void World::processPendingSceneLoad()
{
    for (int pass = 0; pass < maxCascade && pendingScene_; ++pass) {
        const std::string name = std::move(*pendingScene_);
        // Moving the string out does not empty the optional. The reset comes before the load, so
        // that a request made by an awake handler of the new scene is kept for the next pass.
        pendingScene_.reset();
        loadSceneNow(name);
    }
}

void World::replaceScene(BuiltScene scene, std::string name)
{
    // The order matters to the handlers: onDisable and onDestroy of the old scene still see its
    // name as the active one, and awake in the new scene already sees the new name.
    removeAllRoots(/*keepPersistent=*/true);
    activeSceneName_ = std::move(name);
    addRoots(std::move(scene.roots));
}

} // namespace cd
