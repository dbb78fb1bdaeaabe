#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

#include <string>
#include <vector>

namespace cd {

// Two collision layers that pass through each other (see Rigidbody's "layer").
struct LayerPair {
    std::string first;
    std::string second;
    static void describe(FieldTableBuilder<LayerPair>& t) { t.field("first", &LayerPair::first).field("second", &LayerPair::second); }
};

// Scene data for the physics world: which layers keep apart, told to the world when the
// scene's objects are created. In scene files:
//   {"type": "PhysicsLayers", "ignore": [{"first": "Loot", "second": "Weapon"}]}
class PhysicsLayers : public Component {
public:
    std::vector<LayerPair> ignore;

    static void describe(ClassBuilder<PhysicsLayers>& c) { c.field("ignore", &PhysicsLayers::ignore); }

protected:
    void awake() override;
};

} // namespace cd
