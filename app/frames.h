#pragma once
// Frame lists for eng::act::animate, from a numbered image pattern.

#include <string>
#include <vector>

#include "app/screen.h"

namespace app {

// "Pizza_Grill%d.png", 1, 2 -> {"Pizza_Grill1.png", "Pizza_Grill2.png"}; empty when to < from.
inline std::vector<std::string> numberedFrames(const char* pattern, int from, int to) {
    std::vector<std::string> frames;
    for (int n = from; n <= to; ++n) frames.push_back(numbered(pattern, n));
    return frames;
}

}  // namespace app
