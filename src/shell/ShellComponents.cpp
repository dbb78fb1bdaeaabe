/*
 * Fills the shared component registry with the shell's classes, pairing each C++ type with a text
 * name. The function returns nothing; its whole effect is on that one registry instance, so it has
 * to run before a scene that uses these components is loaded.
 */
#include "shell/ShellComponents.h"

#include "platform/scene/ClassInfo.h"
#include "shell/AccessibilityToggle.h"
#include "shell/AnimationPreview.h"
#include "shell/ColourBlindMarker.h"
#include "shell/DontDestroy.h"
#include "shell/DontDestroyAds.h"
#include "shell/DontDestroyLocalization.h"
#include "shell/FrameCap.h"
#include "shell/GotoSceneButtonController.h"
#include "shell/LanguageController.h"
#include "shell/LargerText.h"
#include "shell/LaunchController.h"
#include "shell/LeftHandedLayout.h"
#include "shell/MenuController.h"
#include "shell/NextLevelController.h"
#include "shell/Popup.h"
#include "shell/PreviewCharacter.h"
#include "shell/ReducedMotion.h"
#include "shell/ScreenFlash.h"
#include "shell/SettingsController.h"

namespace cd {

void registerShellComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    // The name is a separate string, not derived from the type, so renaming a class in C++ does
    // not change the name it is registered under. A new shell component needs its header above and
    // its own line here.
    registry.add<DontDestroy>("DontDestroy");
    registry.add<DontDestroyAds>("DontDestroyAds");
    // The concrete marker class is registered; its base PersistentMarker is a template and has no
    // entry of its own.
    registry.add<DontDestroyLocalization>("DontDestroyLocalization");
    registry.add<Popup>("Popup");
    registry.add<FrameCap>("FrameCap");
    registry.add<LaunchController>("LaunchController");
    registry.add<MenuController>("MenuController");
    registry.add<NextLevelController>("NextLevelController");
    registry.add<GotoSceneButtonController>("GotoSceneButtonController");
    registry.add<SettingsController>("SettingsController");
    registry.add<LanguageController>("LanguageController");
    registry.add<AnimationPreview>("AnimationPreview");
    registry.add<PreviewCharacter>("PreviewCharacter");
    registry.add<AccessibilityToggle>("AccessibilityToggle");
    registry.add<LeftHandedLayout>("LeftHandedLayout");
    registry.add<LargerText>("LargerText");
    registry.add<ReducedMotion>("ReducedMotion");
    registry.add<ColourBlindMarker>("ColourBlindMarker");
    registry.add<ScreenFlash>("ScreenFlash");
}

} // namespace cd
