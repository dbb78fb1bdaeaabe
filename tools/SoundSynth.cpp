// Renders the game's sound clips (platform/sound/ClipCatalog.h) into OUTDIR/NAME.wav:
// 16-bit mono PCM at 44.1 kHz. Everything comes from fixed seeds and formulas, so two
// builds write the same bytes.
//
//   copperdrake_soundsynth OUTDIR

#include "platform/sound/ClipCatalog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Buffer = std::vector<float>;
constexpr double rate = cd::soundSampleRate;
constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;

// Small deterministic random source (xorshift32).
class Rng {
public:
    // Zero is the one state xorshift can't leave, so a zero seed becomes 1.
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    std::uint32_t bits()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float uniform() { return float(bits() >> 8) / float(1u << 24); } // 0..1
    float noise() { return uniform() * 2.0f - 1.0f; }                // -1..1

private:
    std::uint32_t s_;
};

// State-variable filter (trapezoidal), stable under fast cutoff sweeps.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    // Takes one sample and returns it split three ways. The two state values carry over between
    // calls, so each stream needs its own Svf and its samples in order. q must not be zero.
    Out process(float x, double cutoff, double q)
    {
        // The tangent below runs to infinity at half the sample rate; the upper limit keeps it at
        // about 6.3 at most.
        cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
        const double g = std::tan(pi * cutoff / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        // The high output is what the others leave over: low + k * band + high gives back the
        // input.
        return {float(v2), float(v1), float(x - k * v1 - v2)};
    }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Note 69 is 440 Hz and 12 steps double it, so 57 gives 220. Fractions are allowed; mainTheme uses
// them to detune.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Short fades at both ends so no clip starts or stops with a click.
void edgeFades(Buffer& b, double inSeconds, double outSeconds)
{
    // The outermost sample at either faded end becomes exactly zero. The checks against b.size()
    // cover a clip shorter than its fade, and a fade of no samples skips the loop and its
    // division.
    const std::size_t in = std::size_t(inSeconds * rate), out = std::size_t(outSeconds * rate);
    for (std::size_t i = 0; i < in && i < b.size(); ++i) b[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= float(i) / float(out);
}

// Scales the loudest sample to `peak`, up or down. A silent buffer is left alone, as the division
// would be by zero.
void normalise(Buffer& b, float peak)
{
    float top = 0.0f;
    for (float s : b) top = std::max(top, std::abs(s));
    if (top > 0.0f)
        for (float& s : b) s *= peak / top;
}

void softClip(Buffer& b, float drive)
{
    for (float& s : b) s = std::tanh(s * drive);
}

// Sound effects ----------------------------------------------------------------------

struct Whoosh {
    double lowHz, peakHz, endHz; // band centre at start, at the loudest point, at the end
    double peakAt;               // where the loudest point is, 0..1 of the clip
    double q;
    double spinHz, spinDepth;    // a spinning blade chops the air
    std::uint32_t seed;
};

void whoosh(Buffer& b, const Whoosh& w)
{
    Rng rng(w.seed);
    Svf band, body;
    const double n = double(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double u = double(i) / n, t = double(i) / rate;
        // Glides by equal ratios, as pitch is heard: from 450 to 1900 Hz the halfway point is 925,
        // not 1175. The three frequencies must be above zero.
        const double f = u < w.peakAt ? w.lowHz * std::pow(w.peakHz / w.lowHz, u / w.peakAt)
                                      : w.peakHz * std::pow(w.endHz / w.peakHz, (u - w.peakAt) / (1.0 - w.peakAt));
        // A squared sine rises to 1 at peakAt and a squared cosine falls from 1, so the halves
        // meet without a jump.
        const double env = u < w.peakAt ? std::pow(std::sin(0.5 * pi * u / w.peakAt), 2.0) : std::pow(std::cos(0.5 * pi * (u - w.peakAt) / (1.0 - w.peakAt)), 2.0);
        // Swings the gain between 1 - spinDepth and 1: at depth 0.55 it starts at 0.45, and
        // returns there spinHz times a second.
        const double spin = 1.0 - w.spinDepth * 0.5 * (1.0 + std::cos(twoPi * w.spinHz * t));
        const float x = rng.noise();
        const float air = band.process(x, f, w.q).band;
        const float low = body.process(x, f * 0.35, 0.7).low;
        b[i] = float(env * spin) * (air + 0.2f * low);
    }
    edgeFades(b, 0.004, 0.02);
    normalise(b, 0.85f);
}

struct Thud {
    // Both times are decay constants, after which 37 % is left. With 150, 48 and 0.035 the pitch
    // is about 85.5 Hz after 35 ms.
    double startHz, endHz, sweepSeconds, decaySeconds;
    double click, slap, slapHz;
    std::uint32_t seed;
};

void thud(Buffer& b, const Thud& d)
{
    Rng rng(d.seed);
    Svf clickFilter, slapFilter;
    double phase = 0.0, phase2 = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / rate;
        const double f = d.endHz + (d.startHz - d.endHz) * std::exp(-t / d.sweepSeconds);
        // The pitch changes from sample to sample, so the phase is summed up; sin(twoPi * f * t)
        // would bend the pitch wrongly.
        phase += twoPi * f / rate;
        phase2 += twoPi * f * 2.02 / rate;
        const double attack = std::min(1.0, t / 0.002);
        const double body = (std::sin(phase) + 0.25 * std::sin(phase2)) * std::exp(-t / d.decaySeconds) * attack;
        const float x = rng.noise();
        const double click = clickFilter.process(x, 2500.0, 0.7).low * std::exp(-t / 0.004) * d.click;
        const double slap = slapFilter.process(x, d.slapHz, 1.2).band * std::exp(-t / 0.03) * d.slap;
        b[i] = float(body + click + slap);
    }
    softClip(b, 1.6f);
    edgeFades(b, 0.0005, 0.03);
    normalise(b, 0.9f);
}

void hammer(Buffer& b)
{
    Rng rng(0x4a11e7u);
    Svf blast, strike;
    double boom = 0.0, sub = 0.0;
    // The partials aren't whole multiples of one pitch, which makes them ring like metal. The
    // three arrays go together by index, and the higher partials are quieter and die sooner.
    constexpr std::array<double, 5> ringHz{421.0, 1133.0, 1709.0, 2647.0, 3813.0};
    constexpr std::array<double, 5> ringDecay{0.9, 0.6, 0.45, 0.3, 0.2};
    constexpr std::array<double, 5> ringLevel{0.22, 0.16, 0.11, 0.07, 0.05};
    std::array<double, 5> ringPhase{};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / rate;
        // Falls from 85 Hz toward 30, and the sub below it from 45 toward 28.
        boom += twoPi * (30.0 + 55.0 * std::exp(-t / 0.15)) / rate;
        sub += twoPi * (28.0 + 17.0 * std::exp(-t / 0.3)) / rate;
        const double attack = std::min(1.0, t / 0.003);
        double x = attack * (std::sin(boom) * std::exp(-t / 0.55) + 0.6 * std::sin(sub) * std::exp(-t / 0.8));
        const float n = rng.noise();
        x += blast.process(n, 150.0 + 4000.0 * std::exp(-t / 0.08), 0.8).low * std::exp(-t / 0.25) * 0.9;
        x += strike.process(n, 3000.0, 0.9).band * std::exp(-t / 0.006) * 0.6;
        for (std::size_t k = 0; k < ringHz.size(); ++k) {
            ringPhase[k] += twoPi * ringHz[k] / rate;
            x += std::sin(ringPhase[k]) * ringLevel[k] * std::exp(-t / ringDecay[k]) * attack;
        }
        b[i] = float(x);
    }
    softClip(b, 1.4f);
    edgeFades(b, 0.0005, 0.15);
    normalise(b, 0.9f);
}

// Short, bright grains spawned at a falling rate: ice cracking.
void frost(Buffer& b)
{
    Rng rng(0xf205u);
    Svf crack;
    struct Grain {
        double hz, level, decay, phase = 0.0;
        std::size_t start;
    };
    std::vector<Grain> grains;
    constexpr std::array<double, 4> shimmerHz{2637.0, 3136.0, 3951.0, 5274.0};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / rate;
        // Grains per second, 402 at the start and falling toward 22. Divided by the rate this is
        // the chance for one sample, about 0.009 at first.
        const double spawnRate = 380.0 * std::exp(-t / 0.3) + 22.0;
        // Values in braces are worked out left to right, so the random draws keep their order and
        // the clip its bytes.
        if (rng.uniform() < spawnRate / rate)
            grains.push_back({3000.0 + 6000.0 * rng.uniform(), 0.3 + 0.7 * rng.uniform(), 0.0015 + 0.004 * rng.uniform(), 0.0, i});
        double x = crack.process(rng.noise(), 4500.0, 0.8).high * std::exp(-t / 0.012) * 1.2;
        // Each live grain draws noise of its own, so a change to the spawning or lifetime of
        // grains shifts the random values of the samples after it.
        for (auto& g : grains) {
            const double age = double(i - g.start) / rate;
            g.phase += twoPi * g.hz / rate;
            x += std::sin(g.phase) * g.level * std::exp(-age / g.decay) * (0.6 + 0.4 * rng.noise());
        }
        // After eight decay times a grain is at about 0.03 % of its level, so dropping it goes
        // unheard and the list stays short.
        std::erase_if(grains, [&](const Grain& g) { return double(i - g.start) / rate > g.decay * 8.0; });
        double shimmer = 0.0;
        // Each tone is paired with one 3 to 6 Hz higher, so the pairs beat at different speeds.
        for (std::size_t k = 0; k < shimmerHz.size(); ++k)
            shimmer += std::sin(twoPi * shimmerHz[k] * t) + std::sin(twoPi * (shimmerHz[k] + 3.0 + double(k)) * t);
        x += shimmer * 0.05 * std::min(1.0, t / 0.05) * std::exp(-t / 0.45);
        b[i] = float(x);
    }
    edgeFades(b, 0.0005, 0.1);
    normalise(b, 0.85f);
}

// A rush of filtered noise that opens and closes, a low whump, and crackling embers.
void fire(Buffer& b)
{
    Rng rng(0xf17eu);
    Svf rush, roar, pops;
    double whump = 0.0, flutter = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / rate;
        const float n = rng.noise();
        const double attack = std::min(1.0, t / 0.015);
        // Moves 0.2 % of the way to a new random value each sample, which averages over some 500
        // samples, about 11 ms.
        flutter += (rng.noise() - flutter) * 0.002; // slow random wobble of the flame
        double x = rush.process(n, 300.0 + 3500.0 * std::exp(-t / 0.12), 0.9).low * std::exp(-t / 0.35) * attack * 1.4;
        x += roar.process(n, 520.0, 0.7).band * std::exp(-t / 0.5) * (0.7 + 3.0 * flutter) * attack;
        whump += twoPi * (45.0 + 30.0 * std::exp(-t / 0.1)) / rate;
        x += std::sin(whump) * std::exp(-t / 0.25) * attack * 0.8;
        const double popRate = 70.0 * std::exp(-t / 0.6) + 8.0;
        // A pop is a single-sample impulse; the ember's sound is the filter below ringing at 2200
        // Hz. The filter has to run on the zeros between as well, or the ring could not die away.
        const double pop = rng.uniform() < popRate / rate ? 1.0 : 0.0;
        x += pops.process(float(pop * (2.0 + 4.0 * rng.uniform())), 2200.0, 2.0).band * 1.5;
        b[i] = float(x);
    }
    softClip(b, 1.3f);
    edgeFades(b, 0.0005, 0.15);
    normalise(b, 0.88f);
}

void click(Buffer& b)
{
    Rng rng(0xb077u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / rate;
        const double x = std::sin(twoPi * 1850.0 * t) * std::exp(-t / 0.008) + 0.4 * std::sin(twoPi * 3700.0 * t) * std::exp(-t / 0.003) +
                         0.3 * rng.noise() * std::exp(-t / 0.0015);
        b[i] = float(x);
    }
    edgeFades(b, 0.0002, 0.01);
    normalise(b, 0.8f);
}

// Music ------------------------------------------------------------------------------

// One cycle of a waveform from its harmonics, read with linear interpolation.
class Wavetable {
public:
    explicit Wavetable(const std::vector<double>& harmonics)
    {
        for (std::size_t i = 0; i < size; ++i) {
            double v = 0.0;
            for (std::size_t k = 0; k < harmonics.size(); ++k) v += harmonics[k] * std::sin(twoPi * double(k + 1) * double(i) / double(size));
            table_[i] = float(v);
        }
    }
    float at(double phase) const // phase in cycles
    {
        // The whole cycles are dropped, so the phase may grow without limit: 2.25 reads entry 512
        // of 2048.
        const double p = (phase - std::floor(phase)) * double(size);
        // The remainder guards against p rounding up to `size` for a phase just below zero.
        const std::size_t i = std::size_t(p) % size;
        const double f = p - std::floor(p);
        return float(table_[i] + (table_[(i + 1) % size] - table_[i]) * f);
    }
    static constexpr std::size_t size = 2048;

private:
    std::array<float, size> table_{};
};

// The level of harmonic k is 1 / k^falloff, so a larger falloff sounds softer. With oddOnly and
// falloff 1 it begins 1, 0, 1/3, 0, 1/5, the series of a square wave.
std::vector<double> harmonicSeries(int count, double falloff, bool oddOnly = false)
{
    std::vector<double> h(std::size_t(count), 0.0);
    for (int k = 1; k <= count; ++k)
        if (!oddOnly || k % 2 == 1) h[std::size_t(k - 1)] = 1.0 / std::pow(double(k), falloff);
    return h;
}

// A loop being written: notes that ring past the end wrap round to the start, so the
// seam is as smooth as the middle.
class Loop {
public:
    // Keeps a reference, so the buffer must outlive the Loop. It must have its final size and not
    // be empty, since add() takes the remainder by it.
    explicit Loop(Buffer& out) : out_(out) {}
    void add(double startSeconds, std::size_t frame, float value)
    {
        const std::size_t at = (std::size_t(startSeconds * rate + 0.5) + frame) % out_.size();
        out_[at] += value;
    }

private:
    Buffer& out_;
};

struct Note {
    double beat, beats, midi;
};

// Attack, decay to sustain, release after the note's length.
double adsr(double t, double length, double a, double d, double s, double r)
{
    // Example with a 0.012, d 0.15, s 0.65, r 0.12 and a length of 0.475 s: the level peaks at 12
    // ms, holds 0.65 from 0.162 s and is at 0.325 by 0.535 s, halfway through the release.
    double level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0 - (1.0 - s) * (t - a) / d;
    else
        level = s;
    // Scales whatever stage is running, so a note that ends during its attack fades from there
    // without a jump. r must be above zero.
    if (t > length) level *= std::max(0.0, 1.0 - (t - length) / r);
    return level;
}

void voice(Loop& loop, const Wavetable& wave, double start, double length, double hz, double level, double a, double d, double s, double r,
           double vibratoHz = 0.0, double vibratoCents = 0.0)
{
    const std::size_t frames = std::size_t((length + r) * rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // In cents, hundredths of a semitone: 18 swing the pitch by about 1 %. The swing grows in
        // over 0.3 s, so short notes stay nearly steady.
        const double vib = vibratoHz > 0.0 ? std::pow(2.0, vibratoCents / 1200.0 * std::sin(twoPi * vibratoHz * t) * std::min(1.0, t / 0.3)) : 1.0;
        // Counted in cycles, as Wavetable::at expects, not in radians.
        phase += hz * vib / rate;
        loop.add(start, i, float(wave.at(phase) * adsr(t, length, a, d, s, r) * level));
    }
}

// A struck bell: a sine whose phase is swung by another at twice its frequency, the swing
// dying away faster than the note.
void bell(Loop& loop, double start, double hz, double level)
{
    const std::size_t frames = std::size_t(1.2 * rate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double mod = std::sin(twoPi * hz * 2.0 * t) * 1.5 * std::exp(-t / 0.15);
        loop.add(start, i, float(std::sin(twoPi * hz * t + mod) * std::exp(-t / 0.4) * std::min(1.0, t / 0.002) * level));
    }
}

void mainTheme(Buffer& b)
{
    // 12 bars at 120 beats a minute, A minor: two statements of the tune, then a
    // bridge that turns on E major back to the top of the loop.
    const double beat = 0.5;
    // Twelve bars of 2 s make 24 s. The buffer needs that length, or wrapped notes would land off
    // the beat.
    Loop loop(b);
    const Wavetable padWave(harmonicSeries(12, 1.4));
    const Wavetable leadWave({1.0, 0.35, 0.3, 0.12, 0.1, 0.05});
    const Wavetable bassWave({1.0, 0.3, 0.1});

    const std::vector<std::vector<double>> chords{
        {57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}, // Am F C G
        {57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}, // Am F C G
        {57, 62, 65}, {53, 57, 60}, {55, 59, 62}, {56, 59, 64}, // Dm F G E
    };
    // One root a bar; it must have as many entries as `chords`, which sets the loop's count.
    const std::vector<double> roots{45, 41, 48, 43, 45, 41, 48, 43, 50, 41, 43, 40};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double at = double(bar) * 4.0 * beat;
        // Three copies a few hundredths of a semitone apart beat slowly against each other and
        // widen the pad. The 0.6 s release overlaps the next bar, and from the last bar runs into
        // the first.
        for (double note : chords[bar])
            for (double detune : {-0.08, 0.0, 0.07}) voice(loop, padWave, at, 4.0 * beat, midiHz(note + detune), 0.045, 0.35, 0.5, 0.8, 0.6);
        const double root = roots[bar];
        const std::array<double, 4> pattern{root, root, root + 7.0, root + 12.0};
        for (int q = 0; q < 4; ++q) voice(loop, bassWave, at + q * beat, beat * 0.9, midiHz(pattern[std::size_t(q)]), 0.22, 0.005, 0.2, 0.6, 0.08);
        // Bells walk up the chord in eighths from the second statement on.
        if (bar >= 4)
            for (int e = 0; e < 8; ++e) bell(loop, at + e * beat * 0.5, midiHz(chords[bar][std::size_t(e % 3)] + 12.0), 0.06);
    }

    const std::vector<Note> tune{
        // bar 1-4
        {0, 1, 76}, {1, 0.5, 72}, {1.5, 0.5, 74}, {2, 1.5, 76}, {3.5, 0.5, 69},
        {4, 1, 77}, {5, 0.5, 76}, {5.5, 0.5, 74}, {6, 2, 72},
        {8, 1, 76}, {9, 1, 79}, {10, 0.5, 76}, {10.5, 0.5, 74}, {11, 1, 72},
        {12, 1.5, 74}, {13.5, 0.5, 71}, {14, 2, 67},
        // bar 5-8
        {16, 1, 76}, {17, 0.5, 72}, {17.5, 0.5, 74}, {18, 1, 76}, {19, 1, 81},
        {20, 1, 81}, {21, 0.5, 79}, {21.5, 0.5, 77}, {22, 1, 76}, {23, 1, 72},
        {24, 1.5, 79}, {25.5, 0.5, 76}, {26, 1, 72}, {27, 1, 76},
        {28, 2, 74}, {30, 1, 71}, {31, 1, 74},
        // bar 9-12
        {32, 1, 77}, {33, 1, 81}, {34, 0.5, 77}, {34.5, 0.5, 76}, {35, 1, 74},
        {36, 1, 72}, {37, 1, 77}, {38, 2, 81},
        {40, 1, 79}, {41, 0.5, 77}, {41.5, 0.5, 76}, {42, 1, 74}, {43, 1, 79},
        {44, 1, 76}, {45, 1, 71}, {46, 1, 68}, {47, 0.5, 71}, {47.5, 0.5, 76},
    };
    for (const Note& n : tune) voice(loop, leadWave, n.beat * beat, n.beats * beat * 0.95, midiHz(n.midi), 0.16, 0.012, 0.15, 0.65, 0.12, 5.0, 18.0);

    // No edge fades here: they would be heard as a dip at the seam on each pass.
    normalise(b, 0.8f);
}

void kick(Loop& loop, double start)
{
    const std::size_t frames = std::size_t(0.35 * rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        phase += twoPi * (45.0 + 95.0 * std::exp(-t / 0.03)) / rate;
        loop.add(start, i, float(std::sin(phase) * std::exp(-t / 0.18) * 0.9));
    }
}

// `rng` is shared by reference, so each hit gets fresh noise; the order of snare and hat calls is
// part of the result.
void snare(Loop& loop, double start, Rng& rng)
{
    Svf filter;
    const std::size_t frames = std::size_t(0.3 * rate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double noise = filter.process(rng.noise(), 1800.0, 0.8).band * std::exp(-t / 0.1);
        const double tone = std::sin(twoPi * 190.0 * t) * std::exp(-t / 0.05);
        loop.add(start, i, float((noise * 1.6 + tone * 0.5) * 0.5));
    }
}

void hat(Loop& loop, double start, double decay, double level, Rng& rng)
{
    Svf filter;
    // Six decay times, by which the level is down to 0.25 %.
    const std::size_t frames = std::size_t(decay * 6.0 * rate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        loop.add(start, i, float(filter.process(rng.noise(), 7500.0, 0.7).high * std::exp(-t / decay) * level));
    }
}

void inGameMusic(Buffer& b)
{
    // 8 bars at 128 beats a minute, D minor, four on the floor: Dm Dm Bb C, Dm Dm Bb A.
    const double beat = 60.0 / 128.0;
    // Eight bars of 4 * 0.46875 s make 15 s, the length the buffer needs for the wrap to fall on
    // the beat.
    Loop loop(b);
    Rng rng(0x6a3eu);
    const Wavetable bassWave(harmonicSeries(10, 1.2));
    const Wavetable pulseWave(harmonicSeries(9, 1.0, true));
    const Wavetable hornWave({1.0, 0.6, 0.45, 0.3, 0.2, 0.12, 0.08});

    const std::vector<double> roots{38, 38, 46, 48, 38, 38, 46, 45}; // D2 D2 Bb2 C3 D2 D2 Bb2 A2
    const std::vector<std::vector<double>> chords{
        {62, 65, 69}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {62, 65, 69}, {62, 65, 69}, {58, 62, 65}, {57, 61, 64},
    };
    for (std::size_t bar = 0; bar < roots.size(); ++bar) {
        const double at = double(bar) * 4.0 * beat;
        for (int q = 0; q < 4; ++q) {
            kick(loop, at + q * beat);
            if (q % 2 == 1) snare(loop, at + q * beat, rng);
        }
        for (int e = 0; e < 8; ++e) hat(loop, at + e * beat * 0.5, e % 2 ? 0.06 : 0.02, e % 2 ? 0.22 : 0.14, rng);
        // Driving eighths: root, root, octave, root, root, fifth, octave, root.
        const std::array<double, 8> bass{0, 0, 12, 0, 0, 7, 12, 0};
        for (int e = 0; e < 8; ++e) voice(loop, bassWave, at + e * beat * 0.5, beat * 0.4, midiHz(roots[bar] + bass[std::size_t(e)]), 0.3, 0.004, 0.1, 0.5, 0.04);
        // Sixteenth arpeggio up and down the chord.
        const std::array<int, 4> order{0, 1, 2, 1};
        for (int s = 0; s < 16; ++s)
            voice(loop, pulseWave, at + s * beat * 0.25, beat * 0.18, midiHz(chords[bar][std::size_t(order[std::size_t(s % 4)])] + 12.0), 0.05, 0.002, 0.06, 0.3, 0.03);
    }
    // A horn call over the second half.
    const std::vector<Note> call{
        {16, 1.5, 74}, {17.5, 0.5, 77}, {18, 1, 81}, {19, 1, 79},
        {20, 3, 77}, {23, 1, 74},
        {24, 1.5, 70}, {25.5, 0.5, 74}, {26, 1, 77}, {27, 1, 76},
        {28, 2, 73}, {30, 1, 76}, {31, 1, 69},
    };
    for (const Note& n : call) voice(loop, hornWave, n.beat * beat, n.beats * beat * 0.92, midiHz(n.midi), 0.14, 0.03, 0.2, 0.75, 0.1, 5.5, 12.0);

    // Works on each sample alone, so unlike a fade it leaves the seam smooth.
    softClip(b, 0.9f);
    normalise(b, 0.8f);
}

// Output -----------------------------------------------------------------------------

void put16(std::ofstream& out, std::uint16_t v)
{
    // Low byte first, as WAV demands, whatever the byte order of the machine.
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

bool writeWav(const std::filesystem::path& path, const Buffer& samples, std::uint32_t sampleRate)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 bytes of the 44-byte header and the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, sampleRate);
    // Bytes a second, then bytes a frame: two for a 16-bit mono sample.
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    // Clamped first, since a value beyond 1 would overflow 16 bits. Scaling by 32767 both ways
    // maps -1 to -32767, and the casts keep the two's complement bits.
    for (float s : samples) put16(out, std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return bool(out);
}

const std::map<std::string, std::function<void(Buffer&)>, std::less<>>& recipes()
{
    // Built at the first call and kept. The braces fill Whoosh and Thud in field order, so moving
    // a field there changes the sounds.
    static const std::map<std::string, std::function<void(Buffer&)>, std::less<>> table{
        {"WeaponThrow01", [](Buffer& b) { whoosh(b, {450, 1900, 650, 0.45, 3.0, 14.0, 0.55, 0x7401u}); }},
        {"WeaponThrow02", [](Buffer& b) { whoosh(b, {900, 3400, 1300, 0.35, 3.5, 22.0, 0.6, 0x7402u}); }},
        {"WeaponThrow03", [](Buffer& b) { whoosh(b, {260, 1100, 380, 0.55, 2.2, 8.0, 0.45, 0x7403u}); }},
        {"EnemyHit02", [](Buffer& b) { thud(b, {150, 48, 0.035, 0.09, 0.8, 0.3, 900, 0xe702u}); }},
        {"EnemyHit03", [](Buffer& b) { thud(b, {110, 40, 0.05, 0.13, 0.5, 0.9, 1300, 0xe703u}); }},
        {"Hammer", hammer},
        {"FrostAxe", frost},
        {"FireAxe", fire},
        {"Button", click},
        {"Main_theme", mainTheme},
        {"InGameMusic", inGameMusic},
    };
    return table;
}

// Every second sample, each the mean of a pair (a plain low-pass at the new Nyquist).
Buffer halfRate(const Buffer& samples)
{
    // An odd last sample is dropped, so 2 * i + 1 stays in range.
    Buffer half(samples.size() / 2);
    for (std::size_t i = 0; i < half.size(); ++i) half[i] = 0.5f * (samples[2 * i] + samples[2 * i + 1]);
    return half;
}

} // namespace

int main(int argc, char** argv)
{
    // --web: the music at half the rate. It is most of the browser page's download, and
    // its tones sit far below the 11 kHz that keeps.
    const bool web = argc == 3 && std::string_view(argv[1]) == "--web";
    if (argc != 2 && !web) {
        std::fprintf(stderr, "usage: copperdrake_soundsynth [--web] OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    std::error_code ec;
    // An existing directory is no error. A failure isn't reported here but shows when writeWav
    // cannot open its file.
    std::filesystem::create_directories(dir, ec);
    for (const cd::SoundClipInfo& clip : cd::soundClips) {
        auto recipe = recipes().find(clip.name);
        if (recipe == recipes().end()) {
            std::fprintf(stderr, "copperdrake_soundsynth: no recipe for clip \"%.*s\"\n", int(clip.name.size()), clip.name.data());
            return 1;
        }
        // Has to start at zero, because Loop adds to what is there. The catalogue sets the length,
        // and the recipes take it from b.size().
        Buffer samples(cd::clipFrames(clip), 0.0f);
        recipe->second(samples);
        const auto path = dir / (std::string(clip.name) + ".wav");
        const bool halve = web && clip.music;
        // The header must carry the halved rate too, or the music would play twice as fast and an
        // octave up.
        if (!writeWav(path, halve ? halfRate(samples) : samples, std::uint32_t(rate) / (halve ? 2 : 1))) {
            std::fprintf(stderr, "copperdrake_soundsynth: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    // Written after the clips, so an early return above leaves it untouched.
    std::ofstream stamp(dir / "clips.stamp", std::ios::trunc);
    for (const cd::SoundClipInfo& clip : cd::soundClips) stamp << clip.name << "\n";
    return stamp ? 0 : 1;
}
