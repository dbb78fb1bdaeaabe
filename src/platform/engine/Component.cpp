/*
 * Passes a component's enable changes and routine requests on to the world of its object, and
 * builds delayed calls out of routines.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return *owner_->world(); }

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Outside a world only the flag changes and nobody is told.
    if (owner_ && owner_->world()) owner_->world()->componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine)
{
    return world().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { world().stopRoutine(id); }

void Component::stopAllRoutines() { world().stopRoutinesOf(*this); }

namespace {

// The name is taken by value because the coroutine outlives the call to invoke; a reference would
// dangle after the wait.
Routine callLater(Component& self, std::string operation, float delaySeconds)
{
    co_await WaitSeconds{delaySeconds};
    // The lookup happens after the wait, so a wrong name is logged only once the delay has passed,
    // and the caller of invoke gets no error.
    const ClassInfo* info = ComponentRegistry::instance().find(self);
    const OperationInfo* op = info ? info->operation(operation) : nullptr;
    if (op && op->arg == ArgKind::None)
        op->invoke(self, {});
    else
        self.world().log().warning("invoke: \"" + operation + "\" is not an operation without argument of " +
                                   (info ? info->name : std::string("this component")));
}

} // namespace

void Component::invoke(std::string operation, float delaySeconds)
{
    startRoutine(callLater(*this, std::move(operation), delaySeconds));
}

} // namespace cd
