#pragma once
// Sound recipes: a mix of simple voices, 44.1 kHz mono. Times are seconds.
//   tone F[:F2] [at=s] [len=s] [amp=a] [wave=sine|square|tri|saw] [attack=s] [decay=s]
//        [vib=hz,semitones]        a voice gliding from F to F2 Hz
//   notes N1 N2 ... [at=s] [step=s] [len=s] [amp=a] [wave=...] [decay=s]
//        a tune of note names (C5, F#4, Bb3; "-" rests), one every `step`
//   noise [at=s] [len=s] [amp=a] [lp=Hz] [hp=Hz] [attack=s] [decay=s] [swell=1]
//        filtered noise: pours, brushes, rubs
//   am HZ DEPTH                    wobbles the whole mix (motors, buzzes)
// decay is the time constant of an exponential fade (0: hold). In a looping sound the tones snap
// to whole cycles of the loop and held noise folds its overflow into its start, so the sound
// repeats without a click; voices keep their level up to the seam.

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

bool synthSound(const std::string& recipe, double seconds, bool loop, std::vector<float>& out,
                std::string& error);

// Encoders. MP3 carries a LAME/Info tag at offset 0 with the encoder delay and padding, so
// decoders trim their priming silence and loops stay seamless.
bool encodeMp3(const std::vector<float>& samples, std::vector<unsigned char>& out,
               std::string& error);
std::vector<unsigned char> encodeWav(const std::vector<float>& samples);

}  // namespace assetgen
