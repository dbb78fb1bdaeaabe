/*
 * Gives each registry entry its own audio source and maps the sound and music switches onto source
 * volumes. The awake step builds the sources and then records all those in the world; start
 * applies the stored switches to that record, so it depends on awake having run. Playing and
 * stopping go through an entry's name, while the switches go by clip name and so also reach
 * sources outside the registry. Switching changes volumes only: nothing is stopped or restarted.
 */
#include "audio/SoundManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"

#include <optional>

namespace cd {

void Sound::describe(FieldTableBuilder<Sound>& t)
{
    // The source is left out of the table because awake creates it for each entry.
    t.field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volume", &Sound::volume)
        .field("pitch", &Sound::pitch)
        .field("loop", &Sound::loop);
}

void SoundManager::describe(ClassBuilder<SoundManager>& c)
{
    c.field("sounds", &SoundManager::sounds)
        .field("menuMusicPlaying", &SoundManager::menuMusicPlaying)
        .operation("PlaySound", &SoundManager::PlaySound)
        .operation("StopSound", &SoundManager::StopSound)
        .operation("TurnOffSound", &SoundManager::TurnOffSound)
        .operation("TurnOnSound", &SoundManager::TurnOnSound)
        .operation("TurnOffMusic", &SoundManager::TurnOffMusic)
        .operation("TurnOnMusic", &SoundManager::TurnOnMusic);
}

namespace {

constexpr std::string_view menuThemeClip = "Main_theme";
constexpr std::string_view inGameMusicClip = "InGameMusic";
// Shared by TurnOnSound and TurnOnMusic, so either switch brings the track back at the same level.
constexpr float inGameMusicVolume = 0.1f;

} // namespace

void SoundManager::awake()
{
    for (Sound& s : sounds) {
        AudioSource& source = gameObject().addComponent<AudioSource>();
        source.setClip(s.clip.name);
        source.setVolume(s.volume);
        source.setPitch(s.pitch);
        source.setLoop(s.loop);
        s.source = &source;
    }
    audioSources.clear();
    // The scan has to follow the loop above, or the sources just added could be missing from the
    // record and escape the switches.
    for (AudioSource* source : AudioSource::all(world())) audioSources.emplace_back(source);
}

void SoundManager::start()
{
    // A stored 1 means switched off, for both keys. Any other value leaves the volumes from awake
    // as they are.
    if (world().store().read("SoundOn") == 1) TurnOffSound();
    if (world().store().read("MusicOn") == 1) TurnOffMusic();
}

AudioSource* SoundManager::sourceOf(std::string_view name) const
{
    for (const Sound& s : sounds)
        if (s.name == name) return s.source.get();
    return nullptr;
}

void SoundManager::PlaySound(std::string name)
{
    // An unknown name, or an entry whose source is gone, is ignored without a report.
    if (AudioSource* source = sourceOf(name)) source->play();
}

void SoundManager::StopSound(std::string name)
{
    if (AudioSource* source = sourceOf(name)) source->stop();
}

template <class VolumeFor>
void SoundManager::setRecordedVolumes(VolumeFor volumeFor)
{
    for (const Ref<AudioSource>& recorded : audioSources) {
        AudioSource* source = recorded.get(); // null once an earlier scene took it along
        if (!source) continue;
        // An empty result leaves the source's volume alone, whereas 0.0f is a real volume that
        // mutes it.
        if (const std::optional<float> volume = volumeFor(source->clipName())) source->setVolume(*volume);
    }
}

void SoundManager::TurnOffSound()
{
    setRecordedVolumes([](std::string_view clip) -> std::optional<float> {
        if (clip == menuThemeClip) return std::nullopt;
        return 0.0f;
    });
}

void SoundManager::TurnOnSound()
{
    // The in-game music follows its own switch: sound on must not bring back music the
    // player switched off, nor play it louder than the music switch does.
    const bool musicOn = world().store().read("MusicOn") != 1;
    // These fixed volumes replace the ones authored in the registry. With MusicOn stored as 1,
    // "Hammer" gets 1.0, "InGameMusic" 0.0 and an ordinary effect 0.5.
    setRecordedVolumes([musicOn](std::string_view clip) -> std::optional<float> {
        if (clip == menuThemeClip) return std::nullopt;
        if (clip == inGameMusicClip) return musicOn ? inGameMusicVolume : 0.0f;
        if (clip == "Hammer" || clip == "FrostAxe") return 1.0f;
        return 0.5f;
    });
}

void SoundManager::TurnOffMusic()
{
    setRecordedVolumes([](std::string_view clip) -> std::optional<float> {
        if (clip == menuThemeClip || clip == inGameMusicClip) return 0.0f;
        return std::nullopt;
    });
}

void SoundManager::TurnOnMusic()
{
    setRecordedVolumes([](std::string_view clip) -> std::optional<float> {
        if (clip == menuThemeClip) return 1.0f;
        if (clip == inGameMusicClip) return inGameMusicVolume;
        return std::nullopt;
    });
}

} // namespace cd
