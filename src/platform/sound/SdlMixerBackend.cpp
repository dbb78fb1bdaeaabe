/*
 * Plays the catalog's clips through SDL2_mixer, one mixer channel to a voice. Opening starts the
 * audio subsystem, opens the device, reads back the format it got and loads the clips; the
 * destructor halts the sound, frees the chunks and closes in reverse. A play picks a chunk for the
 * clip and pitch, then an idle channel, and enters the voice in two tables: owners_ by channel and
 * channelOf_ by voice. Channels are reused, so a voice holds its channel only while both tables
 * agree.
 */
#include "platform/sound/SdlMixerBackend.h"

#include "platform/engine/Log.h"
#include "platform/sdl/SdlSubsystem.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/ClipCatalog.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace cd {

namespace {

constexpr int initialChannels = 32;
constexpr int maxChannels = 256;
constexpr std::size_t maxPitchedChunks = 128;

// A chunk made from our own buffer (a resampled copy): Mix_FreeChunk leaves the buffer alone.
struct OwnedChunk {
    // The chunk points into this buffer, so the buffer has to live as long as the chunk does.
    std::vector<Uint8> samples;
    Mix_Chunk* chunk = nullptr;
};

class SdlMixerBackend final : public AudioBackend {
public:
    SdlMixerBackend(Log& log, Uint16 format, int channels) : log_(log), format_(format), channels_(channels)
    {
        owners_.assign(std::size_t(initialChannels), 0);
    }

    ~SdlMixerBackend() override
    {
        // Halting comes first so that no channel still reads a chunk while it is freed.
        Mix_HaltChannel(-1);
        for (auto& [key, owned] : pitched_) Mix_FreeChunk(owned.chunk);
        for (auto& [name, chunk] : clips_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        quitSdlSubsystem(SDL_INIT_AUDIO);
    }

    void load(const std::filesystem::path& folder)
    {
        // With an error_code, a folder that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            log_.warning("audio: sound folder " + folder.string() + " not found; every clip is silent");
            for (const SoundClipInfo& c : soundClips) clips_[std::string(c.name)] = nullptr;
            return;
        }
        for (const SoundClipInfo& c : soundClips) {
            const auto path = folder / (std::string(c.name) + ".wav");
            Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
            if (!chunk) log_.warning("audio: " + path.string() + ": cannot load (" + SDL_GetError() + "); clip \"" + std::string(c.name) + "\" is silent");
            // A clip that failed to load is kept as null, and play() answers 0 for it.
            clips_[std::string(c.name)] = chunk;
        }
    }

    std::string_view name() const override { return "SDL2_mixer"; }

    VoiceId play(std::string_view clip, const VoiceSettings& settings) override
    {
        Mix_Chunk* chunk = chunkFor(clip, settings.pitch);
        if (!chunk) return 0;
        const int channel = freeChannel();
        if (channel < 0) return 0;
        // Volume belongs to the channel and outlasts the sound on it. Setting it before the start
        // keeps the new sound from beginning at the previous voice's volume.
        Mix_Volume(channel, toMixVolume(settings.volume));
        if (Mix_PlayChannel(channel, chunk, settings.loop ? -1 : 0) < 0) return 0;
        // Mix_Pause acts on a channel that is already playing, so it has to follow the start.
        if (paused_) Mix_Pause(channel);
        const VoiceId voice = next_++;
        // This also disowns a voice that ended here earlier. If voice 5 ended on channel 3 and
        // voice 9 now takes it, owners_[3] is 9, and a late stop(5) leaves the new sound alone.
        owners_[std::size_t(channel)] = voice;
        channelOf_[voice] = channel;
        return voice;
    }

    void stop(VoiceId voice) override
    {
        if (const int channel = channelOfVoice(voice); channel >= 0) Mix_HaltChannel(channel);
        channelOf_.erase(voice);
    }

    void setVolume(VoiceId voice, float volume) override
    {
        if (const int channel = channelOfVoice(voice); channel >= 0) Mix_Volume(channel, toMixVolume(volume));
    }

    // Pitch is worked into the samples when a voice starts, so a sounding voice keeps the one it
    // has.
    void setPitch(VoiceId, float) override {}

    bool isPlaying(VoiceId voice) const override
    {
        const int channel = channelOfVoice(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    // A paused channel still counts as playing (Mix_Playing), so it keeps its voice.
    void setPaused(bool paused) override
    {
        paused_ = paused;
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }

    void update(float) override
    {
        // Forget voices whose sound has ended, so the table does not grow.
        std::erase_if(channelOf_, [&](const auto& entry) {
            const int channel = entry.second;
            return owners_[std::size_t(channel)] != entry.first || Mix_Playing(channel) == 0;
        });
    }

private:
    // Scales 0..1 to the mixer's 0..128, so 0.5 gives 64. The clamp matters below zero too, since
    // Mix_Volume takes -1 as a query and sets nothing.
    static int toMixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * float(MIX_MAX_VOLUME))); }

    int channelOfVoice(VoiceId voice) const
    {
        auto it = channelOf_.find(voice);
        if (it == channelOf_.end() || owners_[std::size_t(it->second)] != voice) return -1;
        return it->second;
    }

    // Takes the first idle channel. When all are playing the count doubles, 32 to 64 and so on up
    // to 256, and the first added channel is the old count. At 256 busy channels it answers -1 and
    // the new sound is dropped; sounds already playing are not cut off.
    int freeChannel()
    {
        for (std::size_t c = 0; c < owners_.size(); ++c)
            if (Mix_Playing(int(c)) == 0) return int(c);
        if (owners_.size() >= std::size_t(maxChannels)) return -1;
        const int grown = std::min(int(owners_.size()) * 2, maxChannels);
        const int first = int(owners_.size());
        Mix_AllocateChannels(grown);
        owners_.resize(std::size_t(grown), 0);
        return first;
    }

    Mix_Chunk* chunkFor(std::string_view clip, float pitch)
    {
        auto it = clips_.find(std::string(clip));
        if (it == clips_.end() || !it->second) return nullptr;
        // Rounding to hundredths lets nearly equal pitches share one resampled copy: 1.234 becomes
        // 123 and plays at 1.23, while 1.004 becomes 100 and uses the loaded clip itself.
        const int cents = int(std::lround(std::clamp(pitch, 0.05f, 4.0f) * 100.0f));
        if (cents == 100) return it->second;
        // resample() reads the samples as native 16-bit integers, so for another format the clip
        // plays at its own pitch, with one warning for the backend's lifetime.
        if (format_ != AUDIO_S16SYS) {
            if (!warnedFormat_) log_.warning("audio: the device format is not 16-bit, so pitch is ignored");
            warnedFormat_ = true;
            return it->second;
        }
        const auto key = std::make_pair(std::string(clip), cents);
        if (auto found = pitched_.find(key); found != pitched_.end()) return found->second.chunk;
        // The limit is soft: when every copy is in use none can be dropped, and the table still
        // grows by one.
        if (pitched_.size() >= maxPitchedChunks) dropIdlePitched();
        OwnedChunk owned;
        owned.samples = resample(*it->second, double(cents) / 100.0);
        owned.chunk = Mix_QuickLoad_RAW(owned.samples.data(), Uint32(owned.samples.size()));
        if (!owned.chunk) return it->second;
        // Moving the vector hands over its storage without relocating it, so the chunk's pointer
        // into the samples stays good.
        return pitched_.emplace(key, std::move(owned)).first->second.chunk;
    }

    // Linear resampling of interleaved 16-bit frames; `rate` 2 plays twice as fast.
    std::vector<Uint8> resample(const Mix_Chunk& chunk, double rate) const
    {
        // Mix_LoadWAV has already converted the clip to the device's layout, so the device's
        // channel count gives the frame size; alen counts bytes.
        const std::size_t frameBytes = sizeof(Sint16) * std::size_t(channels_);
        const std::size_t inFrames = chunk.alen / frameBytes;
        // At rate 2, 44100 frames become 22050; at rate 0.5 they become 88200.
        const std::size_t outFrames = std::max<std::size_t>(1, std::size_t(double(inFrames) / rate));
        std::vector<Sint16> in(inFrames * std::size_t(channels_));
        std::memcpy(in.data(), chunk.abuf, in.size() * sizeof(Sint16));
        std::vector<Sint16> out(outFrames * std::size_t(channels_));
        for (std::size_t f = 0; f < outFrames; ++f) {
            const double at = double(f) * rate;
            // Output frame f lies at f * rate in the input. At rate 1.5, frame 3 lies at 4.5, so
            // frames 4 and 5 are mixed with w = 0.5. Near the end both indices stop at the last
            // frame.
            const std::size_t i0 = std::min(std::size_t(at), inFrames - 1);
            const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
            const double w = at - double(i0);
            for (int c = 0; c < channels_; ++c) {
                const double a = in[i0 * std::size_t(channels_) + std::size_t(c)];
                const double b = in[i1 * std::size_t(channels_) + std::size_t(c)];
                out[f * std::size_t(channels_) + std::size_t(c)] = Sint16(std::lround(a + (b - a) * w));
            }
        }
        std::vector<Uint8> bytes(out.size() * sizeof(Sint16));
        std::memcpy(bytes.data(), out.data(), bytes.size());
        return bytes;
    }

    // Frees the copies that no channel is playing. Mix_GetChunk can still name a chunk whose sound
    // has ended, so only playing channels are asked. Paused channels count as playing, so their
    // copies stay for when they resume.
    void dropIdlePitched()
    {
        std::vector<Mix_Chunk*> busy;
        for (std::size_t c = 0; c < owners_.size(); ++c)
            if (Mix_Playing(int(c))) busy.push_back(Mix_GetChunk(int(c)));
        std::erase_if(pitched_, [&](auto& entry) {
            if (std::find(busy.begin(), busy.end(), entry.second.chunk) != busy.end()) return false;
            Mix_FreeChunk(entry.second.chunk);
            return true;
        });
    }

    Log& log_;
    Uint16 format_;
    int channels_;
    std::map<std::string, Mix_Chunk*, std::less<>> clips_;
    bool paused_ = false;
    // Keyed by clip name and pitch in hundredths; 100 does not occur, as that pitch uses clips_
    // directly.
    std::map<std::pair<std::string, int>, OwnedChunk> pitched_;
    std::vector<VoiceId> owners_; // per mixer channel: the voice that last played on it
    std::map<VoiceId, int> channelOf_;
    VoiceId next_ = 1;
    bool warnedFormat_ = false;
};

} // namespace

std::unique_ptr<AudioBackend> openSdlMixerBackend(Log& log, const std::filesystem::path& folder, std::string& error)
{
    if (initSdlSubsystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(soundSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is fetched before the cleanup calls, which may replace it.
        error = Mix_GetError();
        Mix_CloseAudio();
        quitSdlSubsystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked for, and chunkFor() and resample() depend on the
    // real format and channel count.
    Mix_QuerySpec(&frequency, &format, &channels);
    // Must match the size the constructor gives owners_, because freeChannel() takes that size as
    // the number of mixer channels.
    Mix_AllocateChannels(initialChannels);
    auto backend = std::make_unique<SdlMixerBackend>(log, format, channels);
    backend->load(folder);
    const char* driver = SDL_GetCurrentAudioDriver();
    log.info("audio: SDL2_mixer on \"" + std::string(driver ? driver : "?") + "\", " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels");
    return backend;
}

std::unique_ptr<AudioBackend> openDeviceAudioBackend(Log& log)
{
    std::string error;
    if (auto sdl = openSdlMixerBackend(log, soundFolder(), error)) return sdl;
    log.warning("audio: no audio device (" + error + "); the game runs silent");
    return nullptr;
}

} // namespace cd
