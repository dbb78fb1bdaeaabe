#pragma once

#include "platform/scene/ClassInfo.h"
#include "shell/PersistentMarker.h"

namespace cd {

// Keeps its object (the sound manager, the leaderboard reporter) through scene loads, once.
class DontDestroy : public PersistentMarker<DontDestroy> {
public:
    static void describe(ClassBuilder<DontDestroy>& c);
};

} // namespace cd
