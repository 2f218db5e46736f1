#pragma once
// What the Android host activity does for the game, done the desktop way. The window's host and
// the recording host of headless runs share it, so a scripted run behaves like a played one.
//
// - "cacheInterstitial" / "showInterstitial": no advertisements on the desktop; logged at debug
//   level only.
// - "ApplovinInterstitial": there is no video to watch, so it counts as watched `rewardDelay`
//   seconds of game time later: the host then stores true under "AllowApplovin", as the Android
//   host does once the video has finished. The delay runs on the game clock (afterFrame is called
//   between frames with the director), never on a thread, so headless runs replay exactly and a
//   game in the background does not get its reward early.
// - "SaveImageAndroidJNI": copies "Image.png" from the writable directory into the album folder
//   under a time-stamped name that never replaces an earlier picture.

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/desktop/album_copy.h"
#include "host/desktop/album_writer.h"

namespace eng {
class Director;
}

namespace host {

inline constexpr const char* kHostClass = "com/tallowpine/GlimmerFete/AppActivity";
inline constexpr const char* kSavedImage = "Image.png";
inline constexpr const char* kAllowApplovinKey = "AllowApplovin";

// "20261223-051500" for a moment in local time.
std::string timeStamp(std::time_t when);

class HostBehaviour {
  public:
    struct Config {
        std::filesystem::path writableDir;
        std::filesystem::path albumDir;
        double rewardDelay = 2.0;
        // The stamp for the next album picture; the window uses the wall clock, headless runs a
        // fixed one so their files are the same every time.
        std::function<std::string()> stamp;
        // The window's host writes album pictures on a thread of its own, so the frame of the
        // save does not wait for the disk; headless runs write them at the call, so their
        // results are there in the same frame on every machine.
        bool writeInBackground = false;
    };
    explicit HostBehaviour(Config config);

    // True when the host activity has this method (right class and signature) and it ran.
    bool handle(const std::string& classPath, const std::string& method,
                const std::string& signature, std::optional<bool> arg, double gameTime);
    // Hands out the rewards that have come due by the director's time, and takes in the album
    // copies written since the last frame.
    void afterFrame(eng::Director& director);
    // Waits for the album pictures still being written and takes in their results.
    void finishAlbumWrites();

    int pendingRewards() const { return static_cast<int>(rewardsDue_.size()); }
    // Every album copy finished so far (a background one from the frame after it was written).
    const std::vector<AlbumCopy>& albumCopies() const { return copies_; }
    const Config& config() const { return config_; }

  private:
    void saveIntoAlbum();
    void collectAlbumCopies();

    Config config_;
    std::vector<double> rewardsDue_;
    std::vector<AlbumCopy> copies_;
    std::unique_ptr<AlbumWriter> writer_;  // made with the first background copy
};

}  // namespace host
