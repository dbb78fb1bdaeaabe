/*
 * Checks the built WAV files against the clip catalogue. Before the first BuiltClips test, every
 * catalogued file is read once; decoded clips go into clips() and failures into errors(), and the
 * tests share both. A file that could not be read is absent from clips(), so tests make sure a
 * clip is there before asking for its samples. Format, loudness, the joins at either end and a
 * rough measure of brightness are all worked out from the decoded samples.
 */
#include "platform/sound/AudioSystem.h"
#include "platform/sound/ClipCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cd {
namespace {

// The names the game's sound manager plays by.
TEST(SoundClips, TheCatalogHasEveryClipTheGameNames)
{
    for (const char* name : {"WeaponThrow01", "WeaponThrow02", "WeaponThrow03", "EnemyHit02", "EnemyHit03", "Hammer", "FrostAxe", "FireAxe", "Button",
                             "Main_theme", "InGameMusic"})
        EXPECT_NE(findSoundClip(name), nullptr) << name;
    EXPECT_EQ(findSoundClip("main_theme"), nullptr) << "names are exact";
}

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    // Scaled to run from -1 up to just below 1.
    std::vector<float> samples;
};

// Reads the 16-bit PCM files the build tool writes; anything else is a failure.
std::optional<Wav> readWav(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": missing";
        return std::nullopt;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Little-endian, low byte first: 0x44 0xAC reads as 0xAC44 = 44100. Going through uint8_t
    // keeps bytes above 0x7F from being sign-extended. There is no bounds check, so the header may
    // be read only once the size is known to be at least 44.
    auto u16 = [&](std::size_t at) { return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8)); };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16); };
    // The size test must stay first, since the rest of the condition reads up to byte 39. Fixed
    // offsets are used, so a file with another chunk ahead of "data" is refused even if it is
    // valid WAV.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0 ||
        std::memcmp(bytes.data() + 36, "data", 4) != 0 || u16(20) != 1) {
        error = path.string() + ": not a plain PCM WAV file";
        return std::nullopt;
    }
    Wav wav;
    wav.channels = u16(22);
    wav.rate = int(u32(24));
    wav.bits = u16(34);
    const std::uint32_t dataBytes = u32(40);
    // Widened before adding; in 32 bits a huge length could wrap round and pass.
    if (44 + std::size_t(dataBytes) > bytes.size()) {
        error = path.string() + ": data runs past the end";
        return std::nullopt;
    }
    // The int16 cast restores the sign, so 0x8000 becomes -32768 and then -1.0. With an odd
    // length, the at + 1 test leaves out the last half sample.
    for (std::size_t at = 44; at + 1 < 44 + std::size_t(dataBytes); at += 2) wav.samples.push_back(float(std::int16_t(u16(at))) / 32768.0f);
    return wav;
}

// An empty clip gives 0 and so fails the loudness check.
float peak(const std::vector<float>& s)
{
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Sign changes per second: a rough brightness, low for thuds and high for hiss.
double crossingsPerSecond(const std::vector<float>& s)
{
    // Zero counts as not negative, so -0.1, 0, 0.1 is one crossing, not two.
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    // 100 crossings in half a second of samples give 200. It uses the catalogue's rate, which
    // another test holds the files to. An empty clip gives 0/0, a NaN, which fails each comparison
    // made with it.
    return double(n) * double(soundSampleRate) / double(s.size());
}

class BuiltClips : public ::testing::Test {
protected:
    // Read failures are collected rather than asserted here, so one missing file does not stop the
    // others from being checked.
    static void SetUpTestSuite()
    {
        for (const SoundClipInfo& c : soundClips) {
            std::string error;
            auto wav = readWav(soundFolder() / (std::string(c.name) + ".wav"), error);
            if (wav)
                clips()[std::string(c.name)] = std::move(*wav);
            else
                errors().push_back(error);
        }
    }
    static std::map<std::string, Wav>& clips()
    {
        static std::map<std::string, Wav> loaded;
        return loaded;
    }
    static std::vector<std::string>& errors()
    {
        static std::vector<std::string> found;
        return found;
    }
    // at() throws for a clip that was not read.
    static const std::vector<float>& samples(const std::string& name) { return clips().at(name).samples; }
};

TEST_F(BuiltClips, EveryClipIsBuiltAtTheCataloguedLengthAndFormat)
{
    EXPECT_EQ(errors(), std::vector<std::string>{});
    for (const SoundClipInfo& c : soundClips) {
        auto it = clips().find(std::string(c.name));
        // Already reported through errors() above, so it is not counted again.
        if (it == clips().end()) continue;
        EXPECT_EQ(it->second.channels, 1) << c.name;
        EXPECT_EQ(it->second.rate, soundSampleRate) << c.name;
        EXPECT_EQ(it->second.bits, 16) << c.name;
        EXPECT_EQ(it->second.samples.size(), clipFrames(c)) << c.name;
    }
}

TEST_F(BuiltClips, EveryClipIsLoudButNeverClips)
{
    // Full scale is 1.0; staying under 0.95 leaves headroom, and a peak above 0.6 rules out a
    // near-silent file.
    for (const auto& [name, wav] : clips()) {
        EXPECT_GT(peak(wav.samples), 0.6f) << name;
        EXPECT_LT(peak(wav.samples), 0.95f) << name;
    }
}

TEST_F(BuiltClips, SoundEffectsStartAndEndInSilenceAndMusicLoopsWithoutAJump)
{
    for (const SoundClipInfo& c : soundClips) {
        if (!clips().contains(std::string(c.name))) continue;
        const auto& s = samples(std::string(c.name));
        // Music is played in a loop, so its end has to meet its start. Effects are played once and
        // have to begin and end near zero, or they would click.
        if (c.music) {
            // The last sample runs on into the first as smoothly as neighbours elsewhere do.
            EXPECT_LT(std::abs(s.back() - s.front()), 0.05f) << c.name;
        } else {
            EXPECT_LT(std::abs(s.front()), 0.01f) << c.name;
            EXPECT_LT(std::abs(s.back()), 0.01f) << c.name;
        }
    }
}

TEST_F(BuiltClips, TheThreeThrowsAreDifferentTakes)
{
    ASSERT_TRUE(clips().contains("WeaponThrow01") && clips().contains("WeaponThrow02") && clips().contains("WeaponThrow03"));
    const std::vector<std::string> throws{"WeaponThrow01", "WeaponThrow02", "WeaponThrow03"};
    // Compares each of the three pairs once; a differing length is enough to show that no two are
    // the same recording.
    for (std::size_t i = 0; i < throws.size(); ++i)
        for (std::size_t j = i + 1; j < throws.size(); ++j) EXPECT_NE(samples(throws[i]).size(), samples(throws[j]).size());
    // The quick throw is the brightest, the heavy one the darkest.
    EXPECT_GT(crossingsPerSecond(samples("WeaponThrow02")), crossingsPerSecond(samples("WeaponThrow01")));
    // Together with the check above this orders all three: 02, then 01, then 03.
    EXPECT_GT(crossingsPerSecond(samples("WeaponThrow01")), crossingsPerSecond(samples("WeaponThrow03")));
}

TEST_F(BuiltClips, ThudsAndBoomsAreDarkerThanWhooshesAndIceIsBrightest)
{
    // With no read errors every catalogued clip is present, so samples() cannot throw below.
    ASSERT_TRUE(errors().empty());
    const double whoosh = crossingsPerSecond(samples("WeaponThrow03"));
    for (const char* low : {"EnemyHit02", "EnemyHit03", "Hammer"}) EXPECT_LT(crossingsPerSecond(samples(low)), whoosh * 0.5) << low;
    for (const SoundClipInfo& c : soundClips) {
        // Skips the clip itself, since nothing is strictly greater than its own value.
        if (c.name != "FrostAxe") {
            EXPECT_GT(crossingsPerSecond(samples("FrostAxe")), crossingsPerSecond(samples(std::string(c.name)))) << c.name;
        }
    }
}

} // namespace
} // namespace cd
