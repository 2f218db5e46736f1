#pragma once
// Headless runtime: a director with a manual clock of exactly 1/60 s a frame, recording audio,
// platform and host, and SDL's software renderer on a surface (no window, no video driver), so
// screenshots and captures work on a machine with no display. Frames draw only when a picture is
// asked for.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/director.h"
#include "engine/headless/recording.h"

namespace eng::headless {

inline constexpr double kFrameDt = 1.0 / 60;

class HeadlessView : public View {
  public:
    explicit HeadlessView(Size frame = kDesignSize) : frame_(frame) {}
    Size frameSize() const override { return frame_; }

  private:
    Size frame_;
};

struct Options {
    std::filesystem::path writableDir;              // required
    std::vector<std::filesystem::path> assetRoots;  // searched in order
    uint64_t seed = 0x5eed;
    Size frameSize = kDesignSize;
    bool softwareRenderer = true;        // false: no renderer (captures fail)
    std::unique_ptr<Renderer> renderer;  // given: used instead of the software one
    std::unique_ptr<Host> host;          // null: a RecordingHost
};

// The director plus typed access to its recording services.
struct Runtime {
    std::unique_ptr<Director> director;
    RecordingAudio* audio = nullptr;
    RecordingPlatform* platform = nullptr;
    RecordingHost* host = nullptr;  // null when Options::host was given

    // Runs n frames of exactly kFrameDt.
    void frames(int n);
    // Pixels of what is on screen now (renders the current draw list).
    bool screenshot(Pixels& out);
};

Runtime makeRuntime(Options options);

}  // namespace eng::headless
