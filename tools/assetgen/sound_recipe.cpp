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

}  // namespace

bool synthSound(const std::string& recipe, double seconds, bool loop, std::vector<float>& out,
                std::string& error) {
    std::vector<Op> ops;
    if (!parseOps(recipe, ops, error)) return false;
    double total = seconds;
    size_t n = size_t(total * kSampleRate);
    std::vector<double> mix(n, 0.0);
    std::vector<std::pair<double, double>> wobble;  // am (rate, depth)
    auto snap = [&](double hz) {
        // Whole cycles per loop: the waveform meets itself at the seam.
        return loop ? std::max(1.0, std::round(hz * seconds)) / seconds : hz;
    };
    for (const Op& op : ops) {
        OpReader r(op);
        Voice v;
        v.loop = loop;
        if (op.name == "tone" || op.name == "notes" || op.name == "noise") {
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
            r.onlyOptions({"at", "len", "amp", "wave", "attack", "decay", "vib"});
            const std::string& f = r.str(0);
            size_t colon = f.find(':');
            double f0 = 0, f1 = 0;
            if (!parseNumber(f.substr(0, colon), f0) ||
                (colon != std::string::npos && !parseNumber(f.substr(colon + 1), f1)))
                r.fail("frequency '" + f + "' wants Hz or Hz:Hz");
            if (colon == std::string::npos) f1 = f0;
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
            size_t s0 = size_t(v.at * kSampleRate),
                   s1 = std::min(n, size_t((v.at + v.len) * kSampleRate));
            for (size_t i = s0; i < s1; ++i) {
                double t = double(i - s0) / kSampleRate;
                double hz = f0 + (f1 - f0) * (t / v.len);
                if (vib[0] > 0)
                    hz *= std::pow(2.0, vib[1] / 12 * std::sin(2 * kPi * snap(vib[0]) * t));
                phase += hz / kSampleRate;
                mix[i] += wave(w, phase) * v.envelope(t);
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
            r.onlyOptions({"at", "len", "amp", "lp", "hp", "attack", "decay", "swell"});
            double lp = r.opt("lp", 8000), hp = r.opt("hp", 0);
            bool swell = r.opt("swell", 0) != 0;
            if (lp <= 0 || hp < 0) r.fail("lp and hp want positive Hz");
            if (!r.ok()) {
                error = r.error();
                return false;
            }
            double aLp = 1 - std::exp(-2 * kPi * lp / kSampleRate);
            double aHp = 1 - std::exp(-2 * kPi * std::max(hp, 1.0) / kSampleRate);
            double low = 0, base = 0;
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
                low += aLp * (white - low);
                base += aHp * (low - base);
                double s = hp > 0 ? low - base : low;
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
        } else if (op.name == "am") {
            r.expectArgs(2, 2);
            r.onlyOptions({});
            double hz = r.num(0), depth = r.num(1);
            if (hz <= 0 || depth < 0 || depth > 1) r.fail("am wants a rate in Hz and a depth 0..1");
            if (r.ok()) wobble.push_back({snap(hz), depth});
        } else {
            r.fail("unknown operation (tone, notes, noise, am)");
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
    double g = peak > 0.89 ? 0.89 / peak : 1.0;
    out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i] = float(mix[i] * g);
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
