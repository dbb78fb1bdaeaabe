#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"
#include "platform/sound/AudioBackend.h"

#include <string>
#include <string_view>
#include <vector>

namespace cd {

class World;

// A scene field naming a clip of ClipCatalog.h; an unknown name fails the scene load.
struct SoundClipName {
    std::string name; // "" for none
};

template <>
struct FieldCodec<SoundClipName> : PlainCopy<SoundClipName> {
    static std::string typeName() { return "sound clip"; }
    static FieldError decode(const Value& v, SoundClipName& out, DecodeContext&);
};

// A sound on an object: one clip with volume, pitch and loop, played through the
// world's AudioSystem (nothing plays without one). Disabling the source or its object
// stops it.
//
// Scene fields: "clip", "volume" (0..1), "pitch" (playback rate, 0.05..4), "loop",
// "playOnAwake" (plays each time the source is enabled; default false).
// Operations: "Play", "PlayDelayed" (seconds), "Stop".
class AudioSource : public Component {
public:
    // Starts the clip from its beginning (restarting it if it plays).
    void play();
    // Plays after that many seconds of scaled time: a pause holds the wait. Stop, Play,
    // or deactivating the object first cancels it.
    void playDelayed(float seconds);
    void stop();
    // True while the clip sounds, and while a delayed play waits.
    bool isPlaying() const;

    const std::string& clipName() const { return clip_.name; }
    // Changes the clip, stopping the old one. An unknown name is logged and leaves no
    // clip; returns whether the name was known ("" clears and is fine).
    bool setClip(std::string_view name);
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; } // applies from the next play
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Every source in the world, on active objects or not, in hierarchy order.
    static std::vector<AudioSource*> all(const World& world);

    static void describe(ClassBuilder<AudioSource>& c);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    AudioBackend* backend() const;
    void startVoice();
    void cancelDelay();
    Routine playAfter(float seconds);

    SoundClipName clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    VoiceId voice_ = 0;
    RoutineId delayed_ = 0;
};

// Registers AudioSource with the component registry.
void registerSoundComponents();

} // namespace cd
