#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace cd {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return *owner_->world(); }

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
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

} // namespace cd
