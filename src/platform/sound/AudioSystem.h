#pragma once

#include "platform/sound/AudioBackend.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace cd {

class AudioSource;
class Log;
class World;

// The world's sound output: AudioSources play through its backend. Create it after the
// World and destroy it before; it makes itself known as world.service<AudioSystem>().
// Without one, sources keep their settings and play nothing.
class AudioSystem {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& backend() const { return *backend_; }
    // Holds every sound where it is (a full-screen video over the game), or lets them go on.
    void setPaused(bool paused) { backend_->setPaused(paused); }
    // Every AudioSource in the world, on active objects or not, in hierarchy order.
    std::vector<AudioSource*> sources() const;

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    int hook_ = 0;
};

// The backend of a headless run: silent, and one line in the log saying so.
std::unique_ptr<AudioBackend> headlessAudioBackend(Log& log);

// Folder of the built clips (NAME.wav): "sounds" beside the executable if there is one,
// else the build's own.
std::filesystem::path soundFolder();

} // namespace cd
