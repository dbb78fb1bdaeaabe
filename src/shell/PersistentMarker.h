#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace cd {

// Keeps its object alive across scene loads, one object per marker class: the first
// marker of the class takes the class's slot, and a later one (a copy that a newly loaded
// scene brings along) removes its own object as it is created.
//
// The slot is class-wide within one world's run and empty for every new world, so that
// one test's kept object never meets the next test's scene. A kept object that was
// removed anyway frees its slot for the next marker.
template <class Marker>
class PersistentMarker : public Component {
public:
    // The marker that holds the slot in `world`, or null.
    static Marker* instance(const World& world)
    {
        for (const auto& [owner, marker] : slots())
            if (owner == &world) return marker.get();
        return nullptr;
    }

protected:
    void awake() override
    {
        Marker* kept = instance(world());
        if (kept && kept != this) {
            world().destroy(gameObject());
            return;
        }
        if (!kept) claimSlot();
        world().keepAcrossScenes(gameObject());
    }

private:
    using Slot = std::pair<const World*, Ref<Marker>>;

    static std::vector<Slot>& slots()
    {
        static std::vector<Slot> perWorld;
        // A slot whose marker is gone (with its world, or removed) is free again.
        std::erase_if(perWorld, [](const Slot& s) { return !s.second; });
        return perWorld;
    }

    void claimSlot() { slots().emplace_back(&world(), static_cast<Marker*>(this)); }
};

} // namespace cd
