#include "shell/DontDestroyAds.h"

namespace cd {

// No scene fields: placing it on an object is all it needs.
void DontDestroyAds::describe(ClassBuilder<DontDestroyAds>&) {}

} // namespace cd
