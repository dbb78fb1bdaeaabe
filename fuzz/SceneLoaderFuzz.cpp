// libFuzzer target: any bytes as a scene file must give a scene or a message, never a
// crash; a scene that loads must also survive a few frames.

#include "platform/PlatformComponents.h"
#include "platform/engine/World.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/SceneProbe.h"
#include "platform/store/MemoryStore.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cd::test::Probe::registerClass();
    cd::registerPlatformComponents();
    static cd::ContentLibrary content(COPPERDRAKE_FUZZ_CONTENT);
    cd::BuiltScene scene = content.buildSceneFromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!scene.ok()) return 0;

    cd::Log log;
    log.setEchoToStderr(false);
    cd::MemoryStore store;
    cd::World world(log, store);
    world.addRoots(std::move(scene.roots));
    for (int i = 0; i < 3; ++i) world.step(1.0f / 60);
    return 0;
}
