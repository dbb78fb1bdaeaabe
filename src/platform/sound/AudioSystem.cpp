/*
 * Gives a world its sound output: the constructor publishes the system as a world service and
 * hooks the backend's update into the render phase, the destructor undoes both, and two free
 * helpers choose the silent backend and the clip folder.
 */
#include "platform/sound/AudioSystem.h"

#include "platform/engine/ExecutableFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/sound/AudioSource.h"

namespace cd {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend) : world_(world), backend_(std::move(backend))
{
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
    world_.provide<AudioSystem>(this);
    // Unscaled time keeps sounds advancing when game time is slowed or paused.
    hook_ = world_.addHook(FramePhase::Render, [this](float) { backend_->update(world_.time().unscaledDeltaTime()); });
}

AudioSystem::~AudioSystem()
{
    world_.removeHook(hook_);
    // Withdraws the service only if it is still this one, so a system registered later stays in
    // place.
    if (world_.service<AudioSystem>() == this) world_.provide<AudioSystem>(nullptr);
}

std::vector<AudioSource*> AudioSystem::sources() const { return AudioSource::all(world_); }

std::unique_ptr<AudioBackend> headlessAudioBackend(Log& log)
{
    log.info("audio: silent (headless run)");
    return std::make_unique<SilentAudioBackend>();
}

std::filesystem::path soundFolder()
{
    std::error_code ec;
    const auto folder = executableFolder(ec);
    if (!ec) {
        const auto beside = folder / "sounds";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return COPPERDRAKE_SOUND_DIR;
}

} // namespace cd
