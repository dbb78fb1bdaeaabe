#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/sound/AudioSource.h"

#include <vector>

namespace cd {

// Plays one of the first three clips of `audioSources`, picked at random, on
// `randomSound` when it starts and then every 10 seconds for as long as it exists.
class RandomAudioPlay : public Component {
public:
    Ref<AudioSource> randomSound;
    std::vector<SoundClipName> audioSources;

    // One pick and play; schedules the next.
    void PlayRandomClip();

    static constexpr float repeatSeconds = 10.0f;
    static constexpr int clipsPickedFrom = 3;

    static void describe(ClassBuilder<RandomAudioPlay>& c);

protected:
    void start() override;
};

} // namespace cd
