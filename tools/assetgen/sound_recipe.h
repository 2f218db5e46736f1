#pragma once
// Sound recipes: a mix of simple voices, 44.1 kHz mono. Times are seconds.
//   tone F[:F2] [at=s] [len=s] [amp=a] [wave=sine|square|tri|saw] [attack=s] [decay=s]
//        [vib=hz,semitones]        a voice gliding from F to F2 Hz
//   notes N1 N2 ... [at=s] [step=s] [len=s] [amp=a] [wave=...] [decay=s]
//        a tune of note names (C5, F#4, Bb3; "-" rests), one every `step`
//   noise [at=s] [len=s] [amp=a] [lp=Hz] [hp=Hz] [attack=s] [decay=s] [swell=1]
//        filtered noise: pours, brushes, rubs
//        [order=1..4]              steeper filters (order 2-3 for water and motors, not hiss)
//   voice HZ[:HZ2] [vowel=V[:V2]] [at= len= amp= attack= decay=] [vib=hz,semitones] [breath=k]
//        a child's voice by formant synthesis: vowels mm, oo, oh, aw, ah, eh, ee, or a glide
//   bubbles N [at= len= amp=] [lo=Hz] [hi=Hz] [seed=k]   water: N bubbles, each a rising blip
//   am HZ DEPTH                    wobbles the whole mix (motors, buzzes)
//   level DB                       sets the sound's loudness (gated RMS, dB full scale), so a
//                                  family of sounds plays equally loud
// tone also takes lp=Hz: a motor's buzz through its housing.
// Every sound peaks at most 3 dB under full scale (a soft limiter), so decoded MP3 never clips.
// decay is the time constant of an exponential fade (0: hold). In a looping sound the tones snap
// to whole cycles of the loop and held noise folds its overflow into its start, so the sound
// repeats without a click; voices keep their level up to the seam.

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

bool synthSound(const std::string& recipe, double seconds, bool loop, std::vector<float>& out,
                std::string& error);

// Loudness of a sound: RMS of its sounding 10 ms blocks, in dB full scale.
double loudnessDb(const std::vector<float>& samples);

// Encoders. MP3 carries a LAME/Info tag at offset 0 with the encoder delay and padding, so
// decoders trim their priming silence and loops stay seamless.
bool encodeMp3(const std::vector<float>& samples, std::vector<unsigned char>& out,
               std::string& error);
std::vector<unsigned char> encodeWav(const std::vector<float>& samples);

}  // namespace assetgen
