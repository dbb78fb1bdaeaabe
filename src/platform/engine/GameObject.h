#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class World;

// A named node of a scene: tag, active flag, transform, children and components.
// A parent owns its children; the world owns the roots. An object that is not in a
// world (a template's original, or one still being loaded) never runs its components.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World* world() const { return world_; }
    // Order of creation, across worlds: an object made later has a higher number.
    std::uint64_t creationOrder() const { return creationOrder_; }
    // The creationOrder of the newest object so far.
    static std::uint64_t latestCreationOrder();
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, and not being removed.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Removal was requested; the object is freed at the end of the frame.
    bool isBeingRemoved() const { return removed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Moves this object under `newParent` (null: to the scene's top level), keeping its
    // world pose unless told otherwise. Refused if it would create a cycle.
    void setParent(GameObject* newParent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    // A descendant by slash-separated path of names ("Body/Hand"), active or not.
    GameObject* findChild(std::string_view path) const;
    // Takes a loose object (in no world) as the last child of this one, which must be
    // loose too: how loaders build a tree before it enters the world.
    void addLooseChild(std::unique_ptr<GameObject> child);
    GameObject& root();
    bool isDescendantOf(const GameObject& ancestor) const;

    template <class T>
    T* getComponent() const
    {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->removed_) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->removed_) found.push_back(typed);
        return found;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (const auto& c : children_)
            if (T* found = c->getComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* found = o->getComponent<T>()) return found;
        return nullptr;
    }

    template <class T, class... Args>
    T& addComponent(Args&&... args)
    {
        return static_cast<T&>(addComponent(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    Component& addComponent(std::unique_ptr<Component> component);
    // The component stops at once (disabled, routines ended) and is freed at frame end.
    void removeComponent(Component& component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    std::weak_ptr<Lifetime> lifetime() const { return life_; }

private:
    friend class World;

    void attachSubtree(World& world);
    void refreshActiveInHierarchy();
    std::unique_ptr<GameObject> detachChild(GameObject& child);

    std::uint64_t creationOrder_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removed_ = false;
    bool persistent_ = false;
    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
    std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

template <class T>
T* Component::getComponent() const
{
    return owner_->getComponent<T>();
}

} // namespace cd
