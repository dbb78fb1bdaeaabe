/*
 * Plays sound by passing calls through EM_JS functions to one AudioContext kept in Module.cdAudio.
 * openWebAudioBackend creates it, starts loading the clips under their index in soundClips and
 * returns the backend; play then turns a clip name into that index and a fresh voice number. The
 * page's voice table, keyed by that number, is the shared state: stop, volume, pitch and isPlaying
 * look a voice up there, and one that has ended is just not found. cdAudioOpen must succeed first,
 * because the other functions use Module.cdAudio unchecked.
 */
#include "platform/web/WebAudioBackend.h"

#include "platform/engine/Log.h"
#include "platform/sound/ClipCatalog.h"

#include <emscripten/emscripten.h>

#include <string>

namespace cd {

namespace {

// The page's side: one AudioContext, a decoded buffer per clip index, and per voice its
// source and gain node. Voices that end on their own leave the table.
EM_JS(int, cdAudioOpen, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    // everRan: the first touch has let sound out; held: the game paused every voice.
    const audio = { context: new Context(), buffers: [], voices: new Map(), wasRunning: false, everRan: false, held: false };
    Module.cdAudio = audio;
    audio.context.onstatechange = () => { if (audio.context.state === 'running') audio.everRan = true; };
    const resume = () => { if (audio.context.state !== 'running' && !document.hidden && !audio.held) audio.context.resume(); };
    for (const name of ['touchend', 'mousedown', 'keydown', 'pointerup'])
        document.addEventListener(name, resume, { capture: true });
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) {
            audio.wasRunning = audio.context.state === 'running';
            audio.context.suspend();
        } else if (audio.wasRunning && !audio.held) {
            audio.context.resume();
        }
    });
    return 1;
});

// Reads the file at once but decodes it in the background, so the slot in `buffers` fills some
// time after this returns. The slice hands over a copy of just the file's bytes, because
// decodeAudioData detaches the buffer it is given. A missing or undecodable file leaves the slot
// empty, and cdAudioPlay then answers 0 for it.
EM_JS(void, cdAudioLoad, (int index, const char* path), {
    const audio = Module.cdAudio;
    const file = UTF8ToString(path);
    let bytes;
    try { bytes = FS.readFile(file); } catch (e) { console.warn('audio: ' + file + ' is missing'); return; }
    audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
        .then((buffer) => { audio.buffers[index] = buffer; },
              () => { console.warn('audio: ' + file + ' does not decode'); });
});

// Builds a new source node per voice, since a source can be started once only. A voice started
// while the context is suspended begins when it resumes, because the context's clock stands still
// until then.
EM_JS(int, cdAudioPlay, (double voice, int index, float volume, float pitch, int loop), {
    const audio = Module.cdAudio;
    const buffer = audio.buffers[index];
    // Before the first touch a one-shot would only pile up; while held it waits with the rest.
    if (!buffer || (!loop && !audio.everRan)) return 0;
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.playbackRate.value = pitch;
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(audio.context.destination);
    source.onended = () => audio.voices.delete(voice);
    audio.voices.set(voice, { source, gain });
    source.start();
    return 1;
});

// Stopping would fire the ended event later; the entry is already gone by then, so the handler is
// dropped first.
EM_JS(void, cdAudioStop, (double voice), {
    const v = Module.cdAudio.voices.get(voice);
    if (!v) return;
    Module.cdAudio.voices.delete(voice);
    v.source.onended = null;
    v.source.stop();
});

EM_JS(void, cdAudioSet, (double voice, int what, float value), {
    const v = Module.cdAudio.voices.get(voice);
    if (!v) return;
    if (what === 0) v.gain.gain.value = value;
    else v.source.playbackRate.value = value;
});

EM_JS(int, cdAudioPlaying, (double voice), { return Module.cdAudio.voices.has(voice) ? 1 : 0; });

// A suspended context holds every voice where it is, and voices started meanwhile wait.
EM_JS(void, cdAudioHold, (int held), {
    const audio = Module.cdAudio;
    audio.held = !!held;
    if (audio.held) audio.context.suspend();
    else if (audio.everRan && !document.hidden) audio.context.resume();
});

class WebAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "web audio"; }

    VoiceId play(std::string_view clip, const VoiceSettings& settings) override
    {
        const int index = clipIndex(clip);
        if (index < 0) return 0;
        // The number is used up even if the page refuses the clip: when voice 5 is refused the
        // caller gets 0 and the next try is voice 6. As numbers are not reused, a late call with
        // an old one cannot reach a newer voice.
        const VoiceId voice = next_++;
        if (!cdAudioPlay(double(voice), index, settings.volume, settings.pitch, settings.loop ? 1 : 0)) return 0;
        return voice;
    }

    void stop(VoiceId voice) override { cdAudioStop(double(voice)); }
    void setVolume(VoiceId voice, float volume) override { cdAudioSet(double(voice), 0, volume); }
    void setPitch(VoiceId voice, float pitch) override { cdAudioSet(double(voice), 1, pitch); }
    bool isPlaying(VoiceId voice) const override { return voice != 0 && cdAudioPlaying(double(voice)) != 0; }
    void setPaused(bool paused) override { cdAudioHold(paused ? 1 : 0); }

private:
    // The result must match the index openWebAudioBackend loaded the clip under, so both walk
    // soundClips in the same order.
    static int clipIndex(std::string_view clip)
    {
        for (std::size_t i = 0; i < soundClips.size(); ++i)
            if (soundClips[i].name == clip) return int(i);
        return -1;
    }

    // Voice numbers travel to the page as doubles, exact up to 2^53.
    VoiceId next_ = 1;
};

} // namespace

std::unique_ptr<AudioBackend> openWebAudioBackend(const std::filesystem::path& folder, Log& log)
{
    if (!cdAudioOpen()) {
        log.warning("audio: this browser has no Web Audio; the game runs silent");
        return std::make_unique<SilentAudioBackend>();
    }
    for (std::size_t i = 0; i < soundClips.size(); ++i)
        cdAudioLoad(int(i), (folder / (std::string(soundClips[i].name) + ".wav")).c_str());
    log.info("audio: web audio, starting at the first touch");
    return std::make_unique<WebAudioBackend>();
}

} // namespace cd
