#include "audio/SoundManager.h"

namespace cd {

void Sound::describe(FieldTableBuilder<Sound>& t)
{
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

void SoundManager::awake() {}
void SoundManager::start() {}
void SoundManager::PlaySound(std::string) {}
void SoundManager::StopSound(std::string) {}
void SoundManager::TurnOffSound() {}
void SoundManager::TurnOnSound() {}
void SoundManager::TurnOffMusic() {}
void SoundManager::TurnOnMusic() {}

} // namespace cd
