#pragma once

#include "platform/scene/ClassInfo.h"
#include "shell/PersistentMarker.h"

namespace cd {

// Keeps the localization package's object through scene loads, once.
class DontDestroyLocalization : public PersistentMarker<DontDestroyLocalization> {
public:
    static void describe(ClassBuilder<DontDestroyLocalization>& c);
};

} // namespace cd
