#pragma once

// The game's sound clips. tools/SoundSynth.cpp renders each into sounds/NAME.wav at build
// time at exactly this length; the runtime checks clip names against this list, so
// scene files are validated even where no sound plays. Kept free of other includes:
// the build tool includes it too.

#include <array>
#include <cstddef>
#include <string_view>

namespace cd {

struct SoundClipInfo {
    std::string_view name;
    double seconds;
    bool music;
};

inline constexpr int soundSampleRate = 44100;

inline constexpr std::array<SoundClipInfo, 11> soundClips{{
    {"WeaponThrow01", 0.45, false}, // whoosh of a spinning axe
    {"WeaponThrow02", 0.38, false}, // quicker, brighter whoosh
    {"WeaponThrow03", 0.55, false}, // slow, heavy whoosh
    {"EnemyHit02", 0.30, false},    // thud
    {"EnemyHit03", 0.35, false},    // heavier thud with a slap
    {"Hammer", 1.60, false},        // boom with a metallic ring
    {"FrostAxe", 1.00, false},      // ice crackle and shimmer
    {"FireAxe", 1.10, false},       // fire burst and crackle
    {"Button", 0.06, false},        // interface click
    {"Main_theme", 24.0, true},     // menu theme: 12 bars at 120 beats a minute, loops
    {"InGameMusic", 15.0, true},    // arena loop: 8 bars at 128 beats a minute, loops
}};

constexpr const SoundClipInfo* findSoundClip(std::string_view name)
{
    for (const SoundClipInfo& c : soundClips)
        if (c.name == name) return &c;
    return nullptr;
}

constexpr std::size_t clipFrames(const SoundClipInfo& clip) { return std::size_t(clip.seconds * soundSampleRate + 0.5); }

} // namespace cd
