#include "shell/ShellComponents.h"

#include "platform/scene/ClassInfo.h"
#include "shell/DontDestroy.h"
#include "shell/DontDestroyAds.h"
#include "shell/DontDestroyLocalization.h"
#include "shell/FrameCap.h"
#include "shell/GotoSceneButtonController.h"
#include "shell/LanguageController.h"
#include "shell/LaunchController.h"
#include "shell/MenuController.h"
#include "shell/NextLevelController.h"
#include "shell/Popup.h"
#include "shell/SettingsController.h"

namespace cd {

void registerShellComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    registry.add<DontDestroy>("DontDestroy");
    registry.add<DontDestroyAds>("DontDestroyAds");
    registry.add<DontDestroyLocalization>("DontDestroyLocalization");
    registry.add<Popup>("Popup");
    registry.add<FrameCap>("FrameCap");
    registry.add<LaunchController>("LaunchController");
    registry.add<MenuController>("MenuController");
    registry.add<NextLevelController>("NextLevelController");
    registry.add<GotoSceneButtonController>("GotoSceneButtonController");
    registry.add<SettingsController>("SettingsController");
    registry.add<LanguageController>("LanguageController");
}

} // namespace cd
