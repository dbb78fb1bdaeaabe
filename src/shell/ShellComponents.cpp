#include "shell/ShellComponents.h"

#include "platform/scene/ClassInfo.h"

namespace cd {

void registerShellComponents() {}

} // namespace cd
