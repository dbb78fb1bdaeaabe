/*
 * Makes the platform's component classes known by calling each subsystem's own registration
 * function in turn. It keeps no state itself. A new platform subsystem with components needs its
 * call added to this list, and the list must have run before a scene naming those classes is
 * loaded.
 */
#include "platform/PlatformComponents.h"

#include "platform/anim/Animator.h"
#include "platform/input/InputComponents.h"
#include "platform/packages/Advertising.h"
#include "platform/packages/CameraShaker.h"
#include "platform/packages/EnergyPool.h"
#include "platform/packages/Localization.h"
#include "platform/packages/Purchases.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/UiComponents.h"

namespace cd {

void registerPlatformComponents()
{
    registerUiComponents();
    registerInputComponents();
    registerRenderComponents();
    registerPhysicsComponents();
    registerAnimationComponents();
    registerSoundComponents();
    registerCameraShakeComponents();
    registerEnergyPoolComponents();
    registerLocalizationComponents();
    registerPurchasesComponents();
    registerAdvertisingComponents();
}

} // namespace cd
