#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/sound/AudioSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace cd {

// One entry of the sound registry: the name the game plays it by and what its source
// gets when the manager is created.
struct Sound {
    std::string name;
    SoundClipName clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    Ref<AudioSource> source; // made by the manager

    static void describe(FieldTableBuilder<Sound>& t);
};

// The named-sound registry on "SoundManager". Any component plays or stops a sound by
// its registry name; the sound and music switches act on the volumes of every audio
// source that existed when the manager was created.
class SoundManager : public Component {
public:
    std::vector<Sound> sounds;
    std::vector<Ref<AudioSource>> audioSources;
    bool menuMusicPlaying = false;

    void PlaySound(std::string name);
    void StopSound(std::string name);
    void TurnOffSound();
    void TurnOnSound();
    void TurnOffMusic();
    void TurnOnMusic();

    static void describe(ClassBuilder<SoundManager>& c);

protected:
    void awake() override;
    void start() override;

private:
    // The source of the first entry with that name; null if none carries it.
    AudioSource* sourceOf(std::string_view name) const;
    // Sets each recorded source that still exists to volumeFor(its clip name), where
    // that gives a volume.
    template <class VolumeFor>
    void setRecordedVolumes(VolumeFor volumeFor);
};

} // namespace cd
