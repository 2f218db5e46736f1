#pragma once
// Shared by the window benchmarks: CPU time of this process, and the main menu's draw list.

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

inline double processCpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
}

inline double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline bool hasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// How long each window benchmark measures, after a second of warming up.
inline constexpr double kMeasureSeconds = 10;
