#include "shell/DontDestroy.h"

namespace cd {

// No scene fields: placing it on an object is all it needs.
void DontDestroy::describe(ClassBuilder<DontDestroy>&) {}

} // namespace cd
