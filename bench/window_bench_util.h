#pragma once
// Shared by the window benchmarks: CPU time of this process, the display check, and the
// services a game in a window runs on.

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/director.h"
#include "engine/sdl/window.h"
#include "host/desktop/desktop_host.h"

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

// The game's services in `window`: its renderer, the desktop host over the data folder `data`
// (album inside it), the build's pack, and the audio and platform the bench picks.
inline eng::Services windowGameServices(eng::sdl::Window& window, const std::filesystem::path& data,
                                        std::unique_ptr<eng::Audio> audio,
                                        std::unique_ptr<eng::Platform> platform) {
    eng::Services s;
    s.audio = std::move(audio);
    s.platform = std::move(platform);
    s.host = std::make_unique<host::DesktopHost>(data, data / "album");
    s.renderer = window.makeRenderer();
    s.writableDir = data;
    s.assetRoots = {GF_ASSET_DIR};
    return s;
}
