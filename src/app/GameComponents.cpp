/*
 * A single call runs the registration function of each module listed, platform first; a new
 * module's components need its function added here too.
 */
#include "app/GameComponents.h"

#include "audio/AudioComponents.h"
#include "core/CoreComponents.h"
#include "meta/MetaComponents.h"
#include "platform/PlatformComponents.h"
#include "services/ServicesComponents.h"
#include "shell/ShellComponents.h"
#include "world/WorldComponents.h"

namespace cd {

void registerGameComponents()
{
    registerPlatformComponents();
    registerAudioComponents();
    registerCoreComponents();
    registerMetaComponents();
    registerWorldComponents();
    registerShellComponents();
    registerServicesComponents();
}

} // namespace cd
