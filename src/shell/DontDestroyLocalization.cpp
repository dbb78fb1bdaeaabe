#include "shell/DontDestroyLocalization.h"

namespace cd {

// No scene fields: placing it on an object is all it needs.
void DontDestroyLocalization::describe(ClassBuilder<DontDestroyLocalization>&) {}

} // namespace cd
