#pragma once

#include "platform/scene/ClassInfo.h"
#include "shell/PersistentMarker.h"

namespace cd {

// Keeps the advertising holder through scene loads, once.
class DontDestroyAds : public PersistentMarker<DontDestroyAds> {
public:
    static void describe(ClassBuilder<DontDestroyAds>& c);
};

} // namespace cd
