#include "tools/assetgen/sound_recipe.h"

#include <lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tools/assetgen/recipe.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCrossfade = 0.05;  // seconds of tail folded into the head of a loop
// The highest sample: 3 dB under full scale leaves room for the MP3 encoder's ringing, which
// pushed sharp noises over full scale once decoded.
constexpr double kCeiling = 0.7;

// Soft knee from 0.55 up: nothing reaches the ceiling, quiet parts are untouched.
double limit(double x) {
    constexpr double kKnee = 0.55;
    double a = std::fabs(x);
    if (a <= kKnee) return x;
    double over = (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    return std::copysign(kKnee + over, x);
}

double wave(const std::string& kind, double phase) {
    double p = phase - std::floor(phase);  // 0..1
    if (kind == "square") return p < 0.5 ? 0.6 : -0.6;
    if (kind == "tri") return 4 * std::fabs(p - 0.5) - 1;
    if (kind == "saw") return (2 * p - 1) * 0.7;
    return std::sin(2 * kPi * p);
}

bool knownWave(const std::string& w) {
    return w == "sine" || w == "square" || w == "tri" || w == "saw";
}

// "A4" = 440 Hz; sharps with '#', flats with 'b'.
bool noteFrequency(const std::string& n, double& hz) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (n.size() < 2 || n[0] < 'A' || n[0] > 'G') return false;
    int semi = kSemis[n[0] - 'A'];
    size_t i = 1;
    if (n[i] == '#')
        ++semi, ++i;
    else if (n[i] == 'b')
        --semi, ++i;
    if (i + 1 != n.size() || n[i] < '0' || n[i] > '8') return false;
    int octave = n[i] - '0';
    int midi = (octave + 1) * 12 + semi;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

struct Voice {
    double at = 0, len = 0, amp = 0.4, attack = 0.005, decay = 0;
    bool loop = false;
    double envelope(double t) const {
        if (t < 0 || t >= len) return 0;
        double e = attack > 0 && t < attack ? t / attack : 1;
        if (decay > 0) e *= std::exp(-std::max(0.0, t - attack) / decay);
        // Ends get a 4 ms ramp so one-shots never click; a loop's ends join instead.
        double tail = len - t;
        if (!loop && tail < 0.004) e *= tail / 0.004;
        return e * amp;
    }
};

// "F" or "F:F2" in the first argument: a steady or gliding frequency in Hz.
void readGlide(OpReader& r, const char* what, double& f0, double& f1) {
    const std::string& f = r.str(0);
    size_t colon = f.find(':');
    if (!parseNumber(f.substr(0, colon), f0) ||
        (colon != std::string::npos && !parseNumber(f.substr(colon + 1), f1)))
        r.fail(std::string(what) + " '" + f + "' wants Hz or Hz:Hz");
    if (colon == std::string::npos) f1 = f0;
}

// Formants of a child's voice (Hz, bandwidth Hz, gain): F1 to F3 of a few vowels and the nasal
// murmur of a hummed "mmm" (mouth closed: a strong low resonance, the rest damped).
struct Formant {
    double hz, bw, gain;
};
struct Vowel {
    const char* name;
    Formant f[3];
};
// clang-format off
constexpr Vowel kVowels[] = {
    {.name = "mm", .f = {{ 290,  90, 1.0}, {1150, 200, 0.06}, {2600, 300, 0.02}}},
    {.name = "oo", .f = {{ 430, 100, 1.0}, {1170, 140, 0.35}, {3260, 250, 0.06}}},
    {.name = "oh", .f = {{ 600, 110, 1.0}, {1100, 140, 0.45}, {3200, 250, 0.08}}},
    {.name = "aw", .f = {{ 760, 120, 1.0}, {1140, 140, 0.55}, {3180, 250, 0.1}}},
    {.name = "ah", .f = {{1000, 140, 1.0}, {1400, 160, 0.6},  {3170, 250, 0.12}}},
    {.name = "eh", .f = {{ 690, 110, 1.0}, {2610, 200, 0.3},  {3570, 250, 0.12}}},
    {.name = "ee", .f = {{ 370,  90, 1.0}, {3200, 200, 0.25}, {3730, 250, 0.15}}},
};
// clang-format on

const Vowel* findVowel(const std::string& name) {
    for (const Vowel& v : kVowels)
        if (name == v.name) return &v;
    return nullptr;
}

// The level a harmonic at `hz` comes out of the vocal tract with, between vowels a and b (t 0..1).
double tract(const Vowel& a, const Vowel& b, double t, double hz) {
    double g = 0;
    for (int k = 0; k < 3; ++k) {
        double f = a.f[k].hz + (b.f[k].hz - a.f[k].hz) * t;
        double bw = a.f[k].bw + (b.f[k].bw - a.f[k].bw) * t;
        double gain = a.f[k].gain + (b.f[k].gain - a.f[k].gain) * t;
        double x = (hz - f) / (bw / 2);
        g += gain / (1 + x * x);
    }
    return g;
}

// Cascaded one-pole filters: order 1 is a gentle 6 dB an octave, 3 a steep 18 dB.
struct OnePoles {
    double a = 1;
    double z[4] = {0, 0, 0, 0};
    int order = 1;
    OnePoles(double hz, int n) : a(1 - std::exp(-2 * kPi * hz / kSampleRate)), order(n) {}
    double low(double x) {
        for (int k = 0; k < order; ++k) x = z[k] += a * (x - z[k]);
        return x;
    }
};

}  // namespace

double loudnessDb(const std::vector<float>& samples) {
    // RMS over the 10 ms blocks that sound (within 30 dB of the loudest), so a short voice and
    // one followed by silence of the same level measure the same.
    constexpr size_t kBlock = kSampleRate / 100;
    std::vector<double> blocks;
    for (size_t at = 0; at + kBlock <= samples.size(); at += kBlock) {
        double acc = 0;
        for (size_t i = at; i < at + kBlock; ++i) acc += double(samples[i]) * samples[i];
        blocks.push_back(acc / kBlock);
    }
    if (blocks.empty()) return -120;
    double loudest = *std::max_element(blocks.begin(), blocks.end()), acc = 0;
    int counted = 0;
    for (double b : blocks)
        if (b >= loudest * 1e-3) acc += b, ++counted;
    return acc > 0 ? 10 * std::log10(acc / counted) : -120;
}

bool synthSound(const std::string& recipe, double seconds, bool loop, std::vector<float>& out,
                std::string& error) {
    std::vector<Op> ops;
    if (!parseOps(recipe, ops, error)) return false;
    double total = seconds;
    size_t n = size_t(total * kSampleRate);
    std::vector<double> mix(n, 0.0);
    std::vector<std::pair<double, double>> wobble;  // am (rate, depth)
    double targetDb = 0;                            // level: RMS in dB full scale; 0 none
    auto snap = [&](double hz) {
        // Whole cycles per loop: the waveform meets itself at the seam.
        return loop ? std::max(1.0, std::round(hz * seconds)) / seconds : hz;
    };
    for (const Op& op : ops) {
        OpReader r(op);
        Voice v;
        v.loop = loop;
        if (op.name == "tone" || op.name == "notes" || op.name == "noise" || op.name == "voice" ||
            op.name == "bubbles") {
            v.at = r.opt("at", 0);
            v.len = r.opt("len", total - v.at);
            v.amp = r.opt("amp", 0.4);
            v.attack = r.opt("attack", loop ? 0 : 0.005);
            v.decay = r.opt("decay", 0);
            if (v.at < 0 || v.len <= 0 || v.amp < 0 || v.amp > 2 || v.decay < 0 || v.attack < 0)
                r.fail("times and amp must be positive (amp at most 2)");
        }
        if (op.name == "tone") {
            r.expectArgs(1, 1);
            r.onlyOptions({"at", "len", "amp", "wave", "attack", "decay", "vib", "lp"});
            double toneLp = r.opt("lp", 0);
            if (toneLp < 0) r.fail("lp wants Hz");
            double f0 = 0, f1 = 0;
            readGlide(r, "frequency", f0, f1);
            if (f0 <= 0 || f1 <= 0 || f0 > 20000 || f1 > 20000) r.fail("frequency out of range");
            std::string w = r.optStr("wave", "sine");
            if (!knownWave(w)) r.fail("wave wants sine, square, tri or saw");
            std::vector<double> vib{0, 0};
            if (r.has("vib") && !parseList(r.optStr("vib", ""), vib, 2))
                r.fail("vib wants hz,semitones");
            if (!r.ok()) {
                error = r.error();
                return false;
            }
            if (f0 == f1) f0 = f1 = snap(f0);
            double phase = 0;
            // A motor's buzz through its housing: the saw's top harmonics taken off.
            OnePoles housing(toneLp > 0 ? toneLp : 20000, 2);
            size_t s0 = size_t(v.at * kSampleRate),
                   s1 = std::min(n, size_t((v.at + v.len) * kSampleRate));
            // A filtered loop is run once ahead so the filter is settled at the seam.
            size_t warm = loop && toneLp > 0 ? s1 - s0 : 0;
            for (size_t j = 0; j < warm + (s1 - s0); ++j) {
                size_t i = s0 + j % std::max<size_t>(1, s1 - s0);
                double t = double(i - s0) / kSampleRate;
                double hz = f0 + (f1 - f0) * (t / v.len);
                if (vib[0] > 0)
                    hz *= std::pow(2.0, vib[1] / 12 * std::sin(2 * kPi * snap(vib[0]) * t));
                phase += hz / kSampleRate;
                double x = wave(w, phase) * v.envelope(t);
                if (toneLp > 0) x = housing.low(x) * 1.6;
                if (j >= warm) mix[i] += x;
            }
        } else if (op.name == "notes") {
            r.onlyOptions({"at", "len", "amp", "wave", "attack", "decay", "step"});
            if (r.argCount() == 0) r.fail("wants at least one note");
            double step = r.opt("step", 0.15);
            double len = r.opt("len", step * 1.5);
            std::string w = r.optStr("wave", "sine");
            if (!knownWave(w)) r.fail("wave wants sine, square, tri or saw");
            if (step <= 0 || len <= 0) r.fail("step and len must be positive");
            for (size_t k = 0; r.ok() && k < r.argCount(); ++k) {
                const std::string& name = r.str(k);
                if (name == "-") continue;
                double hz;
                if (!noteFrequency(name, hz)) {
                    r.fail("'" + name + "' is not a note like C5, F#4 or Bb3");
                    break;
                }
                Voice nv = v;
                nv.at = v.at + k * step;
                nv.len = len;
                if (nv.decay == 0) nv.decay = len / 3;
                size_t s0 = size_t(nv.at * kSampleRate),
                       s1 = std::min(n, size_t((nv.at + nv.len) * kSampleRate));
                for (size_t i = s0; i < s1; ++i) {
                    double t = double(i - s0) / kSampleRate;
                    // A soft octave partial makes the tune sound like a toy glockenspiel.
                    double s = wave(w, hz * t) + 0.3 * std::sin(2 * kPi * hz * 2 * t);
                    mix[i] += s * nv.envelope(t) * 0.8;
                }
            }
        } else if (op.name == "noise") {
            r.expectArgs(0, 0);
            r.onlyOptions({"at", "len", "amp", "lp", "hp", "attack", "decay", "swell", "order"});
            double lp = r.opt("lp", 8000), hp = r.opt("hp", 0);
            int order = int(r.opt("order", 1));
            if (order < 1 || order > 4) r.fail("order wants 1..4");
            bool swell = r.opt("swell", 0) != 0;
            if (lp <= 0 || hp < 0) r.fail("lp and hp want positive Hz");
            if (!r.ok()) {
                error = r.error();
                return false;
            }
            OnePoles lowPass(lp, order), highPassBase(std::max(hp, 1.0), order);
            uint32_t seed = uint32_t(op.index * 7919 + 17);
            size_t s0 = size_t(v.at * kSampleRate),
                   s1 = std::min(n, size_t((v.at + v.len) * kSampleRate));
            // A held noise in a loop runs on past the end; that overflow is folded into its
            // start so the seam does not click. Decaying or swelling noise is silent at the
            // seam already and needs no folding.
            bool fold = loop && v.decay == 0 && !swell && s1 == n;
            size_t extra = fold ? size_t(kCrossfade * kSampleRate) : 0;
            std::vector<double> buf(s1 > s0 ? s1 - s0 + extra : 0);
            for (size_t i = 0; i < buf.size(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                double white = (seed >> 8) / 8388608.0 - 1;
                double low = lowPass.low(white);
                // High pass: what is left after the low part is taken away.
                double s = hp > 0 ? low - highPassBase.low(low) : low;
                // Steeper filters pass less: keep the level of the order-1 noise.
                s *= 1 + 0.6 * (order - 1);
                double t = double(i) / kSampleRate;
                double e = fold ? v.amp : v.envelope(t);
                if (swell) e *= std::sin(kPi * std::min(1.0, t / v.len));
                buf[i] = s * e * 2.5;
            }
            size_t body = buf.size() - extra;
            for (size_t i = 0; i < extra && i < body; ++i) {
                double t = double(i) / extra;
                buf[i] = buf[i] * t + buf[body + i] * (1 - t);
            }
            for (size_t i = 0; i < body; ++i) mix[s0 + i] += buf[i];
        } else if (op.name == "voice") {
            // Additive formant synthesis: the harmonics of a gliding pitch, each weighted by
            // the vocal tract of a vowel (or a glide between two), so "mmm", "ooh" and "aww"
            // sound sung by a child rather than played on an instrument.
            r.expectArgs(1, 1);
            r.onlyOptions({"at", "len", "amp", "attack", "decay", "vib", "vowel", "breath"});
            double f0 = 0, f1 = 0;
            readGlide(r, "pitch", f0, f1);
            if (f0 < 60 || f1 < 60 || f0 > 1200 || f1 > 1200) r.fail("pitch wants 60..1200 Hz");
            std::string vw = r.optStr("vowel", "ah");
            size_t vc = vw.find(':');
            const Vowel* va = findVowel(vw.substr(0, vc));
            const Vowel* vb = vc == std::string::npos ? va : findVowel(vw.substr(vc + 1));
            if (!va || !vb) r.fail("vowel wants mm, oo, oh, aw, ah, eh or ee (or A:B to glide)");
            std::vector<double> vib{5.5, 0.25};
            if (r.has("vib") && !parseList(r.optStr("vib", ""), vib, 2))
                r.fail("vib wants hz,semitones");
            double breath = r.opt("breath", 0.04);
            if (!r.ok()) {
                error = r.error();
                return false;
            }
            if (v.attack < 0.03) v.attack = 0.03;  // a voice swells in, it does not click on
            size_t s0 = size_t(v.at * kSampleRate),
                   s1 = std::min(n, size_t((v.at + v.len) * kSampleRate));
            std::vector<double> phases(64, 0.0);
            uint32_t seed = uint32_t(op.index * 104729 + 3);
            double breathLow = 0;
            for (size_t i = s0; i < s1; ++i) {
                double t = double(i - s0) / kSampleRate, u = t / v.len;
                double hz = f0 + (f1 - f0) * u;
                hz *= std::pow(2.0, vib[1] / 12 * std::sin(2 * kPi * vib[0] * t));
                double s = 0;
                for (size_t k = 1; k <= phases.size() && k * hz < 5500; ++k) {
                    phases[k - 1] += k * hz / kSampleRate;
                    // A glottal source falls about 12 dB an octave; the tract shapes it.
                    s += std::sin(2 * kPi * phases[k - 1]) / double(k) * tract(*va, *vb, u, k * hz);
                }
                seed = seed * 1664525u + 1013904223u;
                breathLow += 0.2 * ((seed >> 8) / 8388608.0 - 1 - breathLow);
                mix[i] += (s + breath * breathLow * 8) * v.envelope(t);
            }
        } else if (op.name == "bubbles") {
            // Water: many small bubbles, each a short sine whose pitch rises as it shrinks.
            r.expectArgs(1, 1);
            r.onlyOptions({"at", "len", "amp", "lo", "hi", "seed"});
            int count = int(r.num(0));
            double lo = r.opt("lo", 500), hi = r.opt("hi", 1800);
            uint32_t seed = uint32_t(r.opt("seed", 1)) * 2654435761u + 7;
            if (count < 1 || count > 2000) r.fail("bubbles wants 1..2000");
            if (lo <= 0 || hi < lo || hi > 8000) r.fail("lo and hi want 0 < lo <= hi <= 8000 Hz");
            if (!r.ok()) {
                error = r.error();
                return false;
            }
            auto next = [&] {
                seed = seed * 1664525u + 1013904223u;
                return (seed >> 8) / 16777216.0;
            };
            for (int b = 0; b < count; ++b) {
                double start = v.at + next() * std::max(0.0, v.len - 0.05);
                double hz = lo * std::pow(hi / lo, next()), life = 0.012 + 0.03 * next();
                double level = v.amp * (0.4 + 0.6 * next());
                size_t s0 = size_t(start * kSampleRate),
                       s1 = std::min(n, size_t((start + life * 4) * kSampleRate));
                double phase = 0;
                for (size_t i = s0; i < s1; ++i) {
                    double t = double(i - s0) / kSampleRate;
                    phase += hz * (1 + 2.5 * t / life * 0.1) / kSampleRate;
                    double e = std::exp(-t / life) * std::min(1.0, t / 0.002);
                    mix[i] += std::sin(2 * kPi * phase) * e * level;
                }
            }
        } else if (op.name == "level") {
            r.expectArgs(1, 1);
            r.onlyOptions({});
            targetDb = r.num(0);
            if (targetDb > -6 || targetDb < -40) r.fail("level wants -40..-6 dB (RMS)");
        } else if (op.name == "am") {
            r.expectArgs(2, 2);
            r.onlyOptions({});
            double hz = r.num(0), depth = r.num(1);
            if (hz <= 0 || depth < 0 || depth > 1) r.fail("am wants a rate in Hz and a depth 0..1");
            if (r.ok()) wobble.push_back({snap(hz), depth});
        } else {
            r.fail("unknown operation (tone, notes, noise, voice, bubbles, am, level)");
        }
        if (!r.ok()) {
            error = r.error();
            return false;
        }
    }
    for (const auto& [hz, depth] : wobble)
        for (size_t i = 0; i < n; ++i)
            mix[i] *= 1 - depth * (0.5 + 0.5 * std::sin(2 * kPi * hz * double(i) / kSampleRate));
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    if (peak < 1e-4) {
        error = "the recipe makes silence";
        return false;
    }
    double g = kCeiling / peak;
    if (targetDb != 0) {
        // Loudness by RMS, so the sounds of a family (voices, clicks, machines) match; a peak
        // above the ceiling is rounded off by the limiter below instead of turning all down.
        std::vector<float> raw(mix.begin(), mix.end());
        g = std::pow(10.0, (targetDb - loudnessDb(raw)) / 20);
    }
    out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i] = float(limit(mix[i] * g));
    return true;
}

bool encodeMp3(const std::vector<float>& samples, std::vector<unsigned char>& out,
               std::string& error) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        error = "LAME could not start";
        return false;
    }
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);  // the Info tag tells decoders the delay and padding to trim
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        error = "LAME refused its parameters";
        return false;
    }
    std::vector<unsigned char> buf(samples.size() * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer_ieee_float(gf, samples.data(), samples.data(), int(samples.size()),
                                          buf.data(), int(buf.size()));
    if (n < 0) {
        lame_close(gf);
        error = "LAME failed to encode (" + std::to_string(n) + ")";
        return false;
    }
    int m = lame_encode_flush(gf, buf.data() + n, int(buf.size()) - n);
    if (m < 0) {
        lame_close(gf);
        error = "LAME failed to flush (" + std::to_string(m) + ")";
        return false;
    }
    out.assign(buf.begin(), buf.begin() + n + m);
    // The first frame LAME wrote is a placeholder of the tag's size: overwrite it in place.
    unsigned char tag[8192];
    size_t t = lame_get_lametag_frame(gf, tag, sizeof tag);
    lame_close(gf);
    if (t == 0 || t > out.size()) {
        error = "LAME gave no Info tag frame";
        return false;
    }
    std::memcpy(out.data(), tag, t);
    return true;
}

std::vector<unsigned char> encodeWav(const std::vector<float>& samples) {
    std::vector<unsigned char> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(s[i]));
    };
    uint32_t data = uint32_t(samples.size() * 2);
    out.reserve(44 + data);
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (float s : samples) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767))));
    return out;
}

}  // namespace assetgen
