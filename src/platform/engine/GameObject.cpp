/*
 * Keeps the object tree consistent: who owns a node, whether it is active through its ancestors,
 * and which components it holds. Parents own children through unique_ptr, so moving a node means
 * taking that pointer from its old owner and giving it to the new one. Changes of activity are
 * worked out on the tree first, then reported to the world once for the top node of the change.
 */
#include "platform/engine/GameObject.h"

#include <atomic>

#include "platform/engine/World.h"

#include <algorithm>

namespace cd {

namespace {
std::atomic<std::uint64_t> objectsCreated{0}; // scenes may load on a worker
}

GameObject::GameObject(std::string name) : creationOrder_(++objectsCreated), name_(std::move(name)) {}

std::uint64_t GameObject::latestCreationOrder() { return objectsCreated.load(); }

GameObject::~GameObject() = default;

void GameObject::setActive(bool active)
{
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool wasActive = activeInHierarchy_;
    refreshActiveInHierarchy();
    // Under an inactive parent only activeSelf_ changes, so the world is not told.
    if (!world_ || wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_)
        world_->onActivated(*this);
    else
        world_->onDeactivated(*this);
}

// Parents must be refreshed before their children, because each node reads its parent's cached
// flag.
void GameObject::refreshActiveInHierarchy()
{
    activeInHierarchy_ = activeSelf_ && !removed_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& c : children_) c->refreshActiveInHierarchy();
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose)
{
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->isDescendantOf(*this))) return;

    // The world pose has to be read before detaching, which clears parent_.
    const Vec3 position = transform_.position();
    const Quat rotation = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();

    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->detachChild(*this);
    else if (world_)
        self = world_->takeRoot(*this);
    if (!self) return; // a loose top-level object is owned by whoever made it; leave it be

    const bool wasActive = activeInHierarchy_;
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        world_->adoptRoot(std::move(self));

    if (keepWorldPose) {
        transform_.setPosition(position);
        transform_.setRotation(rotation);
        const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3(1.0f);
        // Dividing by the parent's scale keeps the world size: 2 under a parent of -4 gives 2 / 4
        // * -1 = -0.5. The floor of 1e-6 avoids dividing by zero, and a parent axis of 0 gives a
        // local 0.
        transform_.setLocalScale(scale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale));
    }

    refreshActiveInHierarchy();
    if (world_ && wasActive != activeInHierarchy_) {
        if (activeInHierarchy_)
            world_->onActivated(*this);
        else
            world_->onDeactivated(*this);
    }
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject& child)
{
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the child.
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

// Takes the first child of each name that is not being removed and never backtracks: with two
// children "Body", "Body/Hand" searches only the first. An empty path gives this object.
GameObject* GameObject::findChild(std::string_view path) const
{
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& c : current->children_)
            if (c->name_ == name && !c->removed_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

// Ownership passes in even on refusal: if either object is in a world, the child is destroyed on
// return.
void GameObject::addLooseChild(std::unique_ptr<GameObject> child)
{
    if (world_ || child->world_) return;
    child->parent_ = this;
    children_.push_back(std::move(child));
    children_.back()->refreshActiveInHierarchy();
}

GameObject& GameObject::root()
{
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const
{
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component)
{
    Component& added = *component;
    added.owner_ = this;
    components_.push_back(std::move(component));
    if (world_) world_->componentAdded(added);
    return added;
}

// In a world the removal is left to the world; on a loose object the component is freed at once,
// so the reference is dead afterwards.
void GameObject::removeComponent(Component& component)
{
    if (component.owner_ != this || component.removed_) return;
    if (world_)
        world_->removeComponent(component);
    else
        std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

void GameObject::attachSubtree(World& world)
{
    world_ = &world;
    for (auto& c : children_) {
        c->parent_ = this;
        c->attachSubtree(world);
    }
}

} // namespace cd
