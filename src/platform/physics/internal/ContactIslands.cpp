#include "platform/physics/internal/ContactIslands.h"

namespace cd::physics {

void ContactIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher)
{
    // As Bullet's own: every moving object its own island to begin with.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject& o = *objects[i];
        if (!o.isStaticOrKinematicObject()) o.setIslandTag(index++);
        o.setCompanionId(-1);
        o.setHitFraction(1.0f);
    }
    initUnionFind(index);
    // A pair with points is solved together, so it must share an island.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher->getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0) continue;
        if (m.getBody0()->mergesSimulationIslands() && m.getBody1()->mergesSimulationIslands())
            getUnionFind().unite(m.getBody0()->getIslandTag(), m.getBody1()->getIslandTag());
    }
}

} // namespace cd::physics
