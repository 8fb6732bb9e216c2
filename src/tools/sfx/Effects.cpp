/*
 * Synthesises short mono clips by adding oscillators and filtered noise into a buffer of doubles.
 * Make looks up a name, runs its recipe and passes the raw buffer to Finish, which sets the level,
 * fades the ends and converts to 16 bits. A recipe starts from Silence and layers Tone, Bell and
 * Hiss on top, or computes samples itself where the pitch curve is not a straight line. Mellow
 * filters whatever the buffer already holds, so recipes call it last. Noise starts from fixed
 * seeds and no changing state outlives a call, which keeps the results repeatable.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace sfx {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

using Buffer = std::vector<double>;

// The length is cut to whole samples: 0.07 s gives 1543, not 1543.5. It also fixes the length of
// the clip, since Tone and Hiss stop at the buffer's end instead of growing it.
Buffer Silence(double seconds) {
    return Buffer(size_t(seconds * kRate), 0.0);
}

// Deterministic noise: the same seed gives the same effect on every machine.
struct Noise {
    // Must start non-zero: the shifts and xors in Next turn 0 into 0 again, which would give a
    // constant -1 instead of noise.
    uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit range onto -1..1; the largest state, 4294967295, divides to 2 and so
        // gives exactly 1.
        return double(state) / 2147483647.5 - 1.0;
    }
};

// Percussive envelope: linear attack, exponential decay.
double Pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // `decay` is a time constant, not a length: one decay after the attack the level is about
    // 0.37, after five under 0.01. Both branches give 1 at t == attack, so the curve has no step.
    return std::exp(-(t - attack) / decay);
}

// Held envelope: attack, sustain to `length`, then release.
double Hold(double t, double attack, double length, double release) {
    // `length` includes the attack but not the release, so the sound lasts length + release in
    // total.
    if (t < 0 || t > length + release) return 0;
    if (t < attack) return t / attack;
    if (t < length) return 1;
    return 1 - (t - length) / release;
}

double Square(double phase) {
    return std::sin(phase) >= 0 ? 1.0 : -1.0;
}
// Runs from -1 to 1 once per turn, crossing zero at phase 0 and dropping back at half a turn; a
// quarter turn gives 0.5.
double Saw(double phase) {
    return 2.0 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi) + 0.5));
}

// Adds a tone whose frequency glides from f0 to f1 over its length.
void Tone(Buffer& b, double start, double length, double f0, double f1, double gain,
          const std::function<double(double)>& wave, const std::function<double(double)>& env) {
    // The phase is summed sample by sample because the frequency changes: sin(2 * pi * f * t) with
    // a gliding f would sweep twice as far as asked.
    double phase = 0;
    size_t first = size_t(start * kRate);
    size_t count = size_t(length * kRate);
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        double t = double(i) / kRate;
        // For 1800 to 1400 Hz over 0.07 s, the pitch at 0.035 s is 1600 Hz.
        double f = f0 + (f1 - f0) * (t / length);
        phase += 2 * kPi * f / kRate;
        // A 5 ms tail fade, so no tone ends in a click.
        double tail = std::min(1.0, double(count - i) / (0.005 * kRate));
        b[first + i] += gain * tail * env(t) * wave(phase);
    }
}

// A bell: a few inharmonic partials with their own decays.
void Bell(Buffer& b, double start, double f, double gain, double decay) {
    // The ratios stay off whole multiples, which makes the sum ring like metal rather than like a
    // string.
    const double ratios[] = {1.0, 2.01, 2.76, 4.07};
    const double gains[] = {1.0, 0.5, 0.3, 0.15};
    for (int k = 0; k < 4; ++k) {
        // Higher partials die sooner: a decay of 0.18 s becomes 0.18, 0.11, 0.08 and 0.06 s. The
        // tone runs for five of the longest, by when even the first partial is below 1% of its
        // level.
        double d = decay / (1 + k * 0.6);
        Tone(
            b, start, decay * 5, f * ratios[k], f * ratios[k], gain * gains[k],
            [](double p) { return std::sin(p); }, [d](double t) { return Pluck(t, 0.004, d); });
    }
}

// Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1).
void Hiss(Buffer& b, double start, double length, double c0, double c1, double gain, uint32_t seed,
          const std::function<double(double)>& env) {
    Noise n{seed};
    double y = 0;
    size_t first = size_t(start * kRate);
    size_t count = size_t(length * kRate);
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        double t = double(i) / kRate;
        double c = c0 + (c1 - c0) * (t / length);
        // y moves the fraction c of the way to each new noise value: c = 1 passes the noise
        // unchanged, while a small c leaves a dull rumble and also lowers its level.
        y += c * (n.Next() - y);
        double tail = std::min(1.0, double(count - i) / (0.005 * kRate));
        b[first + i] += gain * tail * env(t) * y;
    }
}

// Two passes of a one-pole low-pass over the whole buffer, to round off harsh waves.
void Mellow(Buffer& b, double c) {
    for (int pass = 0; pass < 2; ++pass) {
        double y = 0;
        // Each sample is replaced by the filter's state, and the second pass filters that result.
        // With c = 0.25 a jump from 0 to 1 starts at 0.25 after one pass and at 0.0625 after two.
        // Smaller c sounds darker.
        for (double& v : b) v = y += c * (v - y);
    }
}

auto Sine = [](double p) { return std::sin(p); };
auto Soft = [](double p) { return 0.7 * std::sin(p) + 0.3 * Saw(p); };

// Equal temperament: 12 gives 880 Hz, 3 gives about 523 Hz and -2 about 392 Hz.
double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

Buffer Btn() {
    Buffer b = Silence(0.07);
    Tone(b, 0, 0.07, 1800, 1400, 0.8, Sine, [](double t) { return Pluck(t, 0.002, 0.012); });
    Hiss(b, 0, 0.01, 0.6, 0.6, 0.3, 11, [](double t) { return Pluck(t, 0.0005, 0.003); });
    return b;
}

Buffer TrafficJam() {
    Buffer b = Silence(0.62);
    for (double start : {0.0, 0.3}) {
        // Silent after 0.24 s, before Tone's own tail fade at the end of its 0.26 s begins.
        auto env = [](double t) { return Hold(t, 0.015, 0.2, 0.04); };
        Tone(b, start, 0.26, 370, 366, 0.45, Square, env);
        Tone(b, start, 0.26, 466, 462, 0.35, Square, env);
    }
    Mellow(b, 0.25);
    return b;
}

Buffer Fail() {
    Buffer b = Silence(1.1);
    const int notes[] = {-2, -5, -9};  // G4, E4, C4
    for (int i = 0; i < 3; ++i) {
        double f = Note(notes[i]);
        double len = i == 2 ? 0.5 : 0.22;
        // The release ends exactly with the note. Starts are 0.25 s apart and the first two notes
        // last 0.22 s, leaving a short gap; the last one is longer and sags by 6%.
        Tone(b, 0.25 * i, len, f, i == 2 ? f * 0.94 : f, 0.5, Soft,
             [len](double t) { return Hold(t, 0.02, len - 0.08, 0.08); });
    }
    Mellow(b, 0.2);
    return b;
}

Buffer ThrustPerson() {
    Buffer b = Silence(0.32);
    Tone(b, 0, 0.3, 260, 110, 0.9, Sine, [](double t) { return Pluck(t, 0.005, 0.07); });
    Hiss(b, 0, 0.08, 0.15, 0.05, 0.4, 23, [](double t) { return Pluck(t, 0.002, 0.02); });
    return b;
}

Buffer ThrustCar() {
    Buffer b = Silence(0.45);
    Hiss(b, 0, 0.45, 0.5, 0.08, 0.9, 37, [](double t) { return Pluck(t, 0.001, 0.08); });
    for (double f : {523.0, 1187.0, 1731.0})
        Tone(b, 0, 0.45, f, f, 0.12, Sine, [](double t) { return Pluck(t, 0.001, 0.12); });
    return b;
}

Buffer HandrailUp() {
    Buffer b = Silence(0.42);
    Tone(b, 0, 0.4, 300, 900, 0.45, Sine, [](double t) { return Hold(t, 0.02, 0.3, 0.1); });
    Tone(b, 0, 0.4, 60, 75, 0.2, Saw, [](double t) { return Hold(t, 0.02, 0.3, 0.1); });
    return b;
}

Buffer TaskAward() {
    Buffer b = Silence(0.9);
    Bell(b, 0, Note(19), 0.5, 0.18);     // E6
    Bell(b, 0.12, Note(26), 0.5, 0.22);  // B6
    return b;
}

Buffer Car() {
    Buffer b = Silence(0.6);
    // Keeps its own phase because the pitch climbs from 80 to 170 Hz in 0.35 s and then stays
    // there, while Tone can only glide over its full length.
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double f = 80 + 90 * std::min(1.0, t / 0.35);
        phase += 2 * kPi * f / kRate;
        double rumble = 0.8 + 0.2 * std::sin(2 * kPi * 28 * t);
        // The square wave runs an octave lower, at half the phase. That works because the phase is
        // never wrapped: wrapping it at 2 * pi would make the halved phase jump on every turn.
        b[i] = 0.5 * rumble * Hold(t, 0.04, 0.45, 0.15) * (0.6 * Saw(phase) + 0.4 * Square(phase * 0.5));
    }
    Hiss(b, 0, 0.6, 0.05, 0.1, 0.15, 41, [](double t) { return Hold(t, 0.04, 0.45, 0.15); });
    Mellow(b, 0.06);
    return b;
}

Buffer Win() {
    Buffer b = Silence(1.3);
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    // The last bell would ring past the end of the buffer; Finish fades the cut.
    for (int i = 0; i < 4; ++i) Bell(b, 0.11 * i, Note(notes[i]), 0.35, i == 3 ? 0.35 : 0.15);
    return b;
}

Buffer Caidai() {
    Buffer b = Silence(0.9);
    const double pops[] = {0.0, 0.07, 0.16, 0.22};
    // Each pop has its own seed, so the four bursts differ in their noise.
    for (int i = 0; i < 4; ++i)
        Hiss(b, pops[i], 0.06, 0.7, 0.3, 0.6, 53 + uint32_t(i),
             [](double t) { return Pluck(t, 0.001, 0.012); });
    Noise n{61};
    for (int i = 0; i < 10; ++i) {
        double start = 0.2 + 0.055 * i;
        // Here the noise picks pitches: Next's -1..1 becomes 0..1 and then 2400..4000 Hz. The seed
        // is fixed, so the ten pitches are the same in each run.
        double f = 2400 + 1600 * (0.5 + 0.5 * n.Next());
        Tone(b, start, 0.15, f, f, 0.15, Sine, [](double t) { return Pluck(t, 0.002, 0.03); });
    }
    return b;
}

Buffer TableFull() {
    Buffer b = Silence(1.25);
    // Gone after 0.17 s, so the two pick-up notes, 0.18 s apart, are heard separately though they
    // share a pitch.
    auto env = [](double t) { return Hold(t, 0.03, 0.12, 0.05); };
    Tone(b, 0, 0.2, Note(-2), Note(-2), 0.25, Soft, env);  // G4 pick-up
    Tone(b, 0.18, 0.2, Note(-2), Note(-2), 0.25, Soft, env);
    for (int n : {3, 7, 10}) {  // C major, held
        double f = Note(n);
        Tone(b, 0.38, 0.85, f, f, 0.22, Soft, [](double t) { return Hold(t, 0.03, 0.6, 0.25); });
    }
    Mellow(b, 0.25);
    return b;
}

Buffer UpgradeClick() {
    Buffer b = Silence(0.14);
    Tone(b, 0, 0.14, 600, 1300, 0.6, Square, [](double t) { return Pluck(t, 0.003, 0.035); });
    return b;
}

Buffer GetCoin() {
    Buffer b = Silence(0.42);
    Tone(b, 0, 0.08, Note(14), Note(14), 0.35, Square, [](double t) { return Hold(t, 0.002, 0.07, 0.01); });
    Tone(b, 0.08, 0.34, Note(19), Note(19), 0.35, Square, [](double t) { return Pluck(t, 0.002, 0.09); });
    return b;
}

Buffer BuildAppear() {
    Buffer b = Silence(0.8);
    Hiss(b, 0, 0.45, 0.02, 0.35, 0.7, 71, [](double t) { return Hold(t, 0.2, 0.3, 0.15); });
    // Enters while the rising hiss is in its release, from 0.3 to 0.45 s, so the two overlap.
    Bell(b, 0.38, Note(15), 0.35, 0.18);
    return b;
}

Buffer GetAward() {
    Buffer b = Silence(0.9);
    for (int i = 0; i < 8; ++i) {
        double f = Note(27 - 2 * i);
        Tone(b, 0.06 * i, 0.35, f, f, 0.2, Sine, [](double t) { return Pluck(t, 0.002, 0.06); });
    }
    Bell(b, 0.5, Note(15), 0.3, 0.12);
    return b;
}

Buffer FullBuildClick() {
    Buffer b = Silence(0.7);
    Tone(b, 0, 0.1, 700, 1400, 0.4, Square, [](double t) { return Pluck(t, 0.002, 0.03); });
    Tone(b, 0.1, 0.1, 900, 1800, 0.4, Square, [](double t) { return Pluck(t, 0.002, 0.03); });
    for (int n : {15, 19, 22}) Bell(b, 0.22, Note(n), 0.22, 0.15);
    return b;
}

Buffer ZeroClick() {
    Buffer b = Silence(0.34);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        // A climb from 220 to 400 Hz in 0.12 s with an 18 Hz wobble of 40 Hz either way, a curve
        // Tone can't make.
        double f = 220 + 180 * std::min(1.0, t / 0.12) + 40 * std::sin(2 * kPi * 18 * t);
        phase += 2 * kPi * f / kRate;
        b[i] = 0.6 * Pluck(t, 0.004, 0.08) * std::sin(phase);
    }
    return b;
}

// Peak at 0.8 of full scale, short fades against clicks, then 16 bits.
qe::AudioClip Finish(std::string_view name, Buffer b) {
    double peak = 0;
    for (double v : b) peak = std::max(peak, std::abs(v));
    // Gains inside a recipe therefore set only the balance of its layers, not the final loudness:
    // a peak of 2 is scaled by 0.4. A silent buffer gets 0 instead of a division by zero.
    double scale = peak > 0 ? 0.8 / peak : 0;
    // 110 samples at this rate; the limit of a quarter keeps the two fades from overlapping in a
    // very short buffer.
    size_t fade = std::min(b.size() / 4, size_t(0.005 * kRate));
    for (size_t i = 0; i < fade; ++i) {
        double g = double(i) / double(fade);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
    qe::AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = kSampleRate;
    clip.channels = 1;
    clip.samples.reserve(b.size());
    for (double v : b) clip.samples.push_back(int16_t(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767)));
    return clip;
}

}  // namespace

qe::AudioClip Make(std::string_view name) {
    struct Recipe {
        std::string_view name;
        Buffer (*make)();
    };
    static const Recipe recipes[] = {
        {"fx_TrafficJam", TrafficJam},
        {"fx_Fail", Fail},
        {"fx_Btn", Btn},
        {"fx_ThrustPerson", ThrustPerson},
        {"fx_ThrustCar", ThrustCar},
        {"fx_HandrailUp", HandrailUp},
        {"fx_TaskAward", TaskAward},
        {"fx_Car", Car},
        {"fx_Win", Win},
        {"fx_Caidai", Caidai},
        {"fx_TableFull", TableFull},
        {"fx_UpgradeClick", UpgradeClick},
        {"fx_GetCoin", GetCoin},
        {"fx_BuildAppear", BuildAppear},
        {"fx_GetAward", GetAward},
        {"fx_FullBuildClick", FullBuildClick},
        {"fx_ZeroClick", ZeroClick},
    };
    for (const Recipe& r : recipes)
        if (r.name == name) return Finish(name, r.make());
    return {};
}

}  // namespace sfx
