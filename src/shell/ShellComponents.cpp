#include "shell/ShellComponents.h"

#include "platform/scene/ClassInfo.h"
#include "shell/DontDestroy.h"
#include "shell/DontDestroyAds.h"
#include "shell/DontDestroyLocalization.h"
#include "shell/Popup.h"

namespace cd {

void registerShellComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    registry.add<DontDestroy>("DontDestroy");
    registry.add<DontDestroyAds>("DontDestroyAds");
    registry.add<DontDestroyLocalization>("DontDestroyLocalization");
    registry.add<Popup>("Popup");
}

} // namespace cd
