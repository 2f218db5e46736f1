#pragma once
// The seven vegetables of the cutting board as data: where each lies, where the knife settles on
// it, and what the knife does on each cut tap. Tables are numbered from 1, as the vegetables are
// (index 0 unused), so a row reads with the vegetable's own number.

#include <array>
#include <span>

#include "engine/core/types.h"

namespace pizza {

inline constexpr int kVegetables = 7;
// vegNo after the seventh hand-over: all done, nothing more to pick.
inline constexpr int kAllCut = kVegetables + 1;

inline constexpr eng::Vec2 kKnifeRest{62, 408};

// clang-format off
inline constexpr std::array<eng::Vec2, kVegetables + 1> vegBoardPos = {{
    {},
    {436, 368},
    {481, 369},
    {513, 368},
    {492, 365},
    {473, 365},
    {516, 359},
    {525, 425},
}};

inline constexpr std::array<eng::Vec2, kVegetables + 1> knifeStartPos = {{
    {},
    {585, 489},
    {481, 431},
    {540, 454},
    {539, 465},
    {497, 370},
    {549, 427},
    {543, 394},
}};
// clang-format on

// One step of the knife on a cut tap. Moves run one after the other; the sound steps sit between
// them (a strike plays once as the blade reaches the bottom; vegetable 1's long cuts loop the
// sound over several moves and stop it after).
struct KnifeStep {
    enum Kind { Move, Strike, LoopSound, StopSounds, Turn };
    Kind kind = Move;
    eng::Vec2 to{};
    double seconds = 0.5;
    float degrees = 0;
};

// One tap of vegetables 2 to 7: down to `down` in 0.5 s, the strike, up to `up` in 0.2 s. On the
// vegetable's last tap `up` is the knife's rest place and the way home takes 0.5 s.
struct CutStroke {
    eng::Vec2 down;
    eng::Vec2 up;
};

// clang-format off
inline constexpr CutStroke kStrokes2[] = {
    {.down = {458, 157}, .up = {448, 416}},
    {.down = {448, 157}, .up = {416, 412}},
    {.down = {416, 157}, .up = {416, 412}},
    {.down = {416, 157}, .up = kKnifeRest},
};
inline constexpr CutStroke kStrokes3[] = {
    {.down = {502, 136}, .up = {465, 467}},
    {.down = {465, 136}, .up = {439, 467}},
    {.down = {439, 136}, .up = {408, 467}},
    {.down = {408, 136}, .up = {385, 467}},
    {.down = {385, 136}, .up = {413, 467}},
    {.down = {413, 136}, .up = {385, 467}},
    {.down = {385, 136}, .up = kKnifeRest},
};
inline constexpr CutStroke kStrokes4[] = {
    {.down = {526, 159}, .up = {496, 455}},
    {.down = {496, 159}, .up = {449, 455}},
    {.down = {449, 159}, .up = {400, 455}},
    {.down = {400, 159}, .up = {364, 455}},
    {.down = {364, 159}, .up = kKnifeRest},
};
inline constexpr CutStroke kStrokes5[] = {
    {.down = {490, 241}, .up = {470, 370}},
    {.down = {470, 241}, .up = {463, 370}},
    {.down = {463, 241}, .up = {454, 370}},
    {.down = {454, 241}, .up = kKnifeRest},
};
inline constexpr CutStroke kStrokes6[] = {
    {.down = {559, 194}, .up = {565, 427}},
    {.down = {565, 194}, .up = {551, 427}},
    {.down = {551, 194}, .up = {530, 427}},
    {.down = {530, 194}, .up = {518, 427}},
    {.down = {518, 194}, .up = {498, 427}},
    {.down = {498, 194}, .up = {473, 427}},
    {.down = {473, 194}, .up = {470, 427}},
    {.down = {470, 194}, .up = {450, 427}},
    {.down = {450, 194}, .up = kKnifeRest},
};
inline constexpr CutStroke kStrokes7[] = {
    {.down = {532, 220}, .up = {507, 394}},
    {.down = {507, 220}, .up = {492, 394}},
    {.down = {492, 220}, .up = {464, 394}},
    {.down = {464, 220}, .up = {436, 394}},
    {.down = {436, 220}, .up = {415, 394}},
    {.down = {415, 220}, .up = {415, 394}},
    {.down = {415, 220}, .up = kKnifeRest},
};

// Vegetable 1 has no strokes of this kind: it is cut in two long taps (below).
inline constexpr std::array<std::span<const CutStroke>, kVegetables + 1> cutStrokes = {{
    {}, {}, kStrokes2, kStrokes3, kStrokes4, kStrokes5, kStrokes6, kStrokes7,
}};

// Vegetable 1, tap 1: four chops across it with the sound looping, then the blade is laid level
// beside it. Eight moves of 0.5 s: the new image shows after 4.0 s.
inline constexpr KnifeStep kVegetable1Tap1[] = {
    {.kind = KnifeStep::Move, .to = {585, 94}},
    {.kind = KnifeStep::LoopSound},
    {.kind = KnifeStep::Move, .to = {509, 482}},
    {.kind = KnifeStep::Move, .to = {509, 94}},
    {.kind = KnifeStep::Move, .to = {433, 479}},
    {.kind = KnifeStep::Move, .to = {433, 94}},
    {.kind = KnifeStep::Move, .to = {351, 470}},
    {.kind = KnifeStep::Move, .to = {351, 94}},
    {.kind = KnifeStep::StopSounds},
    {.kind = KnifeStep::Move, .to = {647, 406}},
    {.kind = KnifeStep::Turn, .degrees = 90},
};
// Tap 2: one level slice through the middle, then the blade turns upright and goes home.
inline constexpr KnifeStep kVegetable1Tap2[] = {
    {.kind = KnifeStep::Move, .to = {120, 406}},
    {.kind = KnifeStep::LoopSound},
    {.kind = KnifeStep::Move, .to = {639, 319}, .seconds = 0.2},
    {.kind = KnifeStep::Move, .to = {120, 319}},
    {.kind = KnifeStep::StopSounds},
    {.kind = KnifeStep::Turn, .degrees = 0},
    {.kind = KnifeStep::Move, .to = kKnifeRest},
};
// clang-format on

// Taps it takes to cut vegetable v (1..7).
constexpr int tapsToCut(int v) {
    return v == 1 ? 2 : static_cast<int>(cutStrokes[static_cast<size_t>(v)].size());
}

// Whether v numbers a vegetable of the tables. vegNo reaches 8 after the seventh hand-over and
// must never index them then.
constexpr bool isVegetable(int v) {
    return v >= 1 && v <= kVegetables;
}

}  // namespace pizza
