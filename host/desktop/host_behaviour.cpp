#include "host/desktop/host_behaviour.h"

#include <SDL.h>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace host {
namespace {

struct MethodRow {
    const char* name;
    const char* signature;
};
constexpr MethodRow kMethods[] = {
    {"cacheInterstitial", "()V"},
    {"showInterstitial", "()V"},
    {"ApplovinInterstitial", "()V"},
    {"SaveImageAndroidJNI", "(Z)V"},
};

bool knownMethod(const std::string& method, const std::string& signature) {
    for (const MethodRow& m : kMethods)
        if (method == m.name && signature == m.signature) return true;
    return false;
}

}  // namespace

std::string timeStamp(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A photo is a few megabytes at most; the cap keeps a huge or endless file in the picture's place
// from filling memory.
constexpr size_t kMaxPictureBytes = 64 << 20;

AlbumCopy copyIntoAlbum(const std::filesystem::path& source, const std::filesystem::path& albumDir,
                        const std::string& stamp) {
    AlbumCopy result;
    std::string data, why;
    switch (eng::readRegularFile(source, {.maxBytes = kMaxPictureBytes}, data, why)) {
        case eng::ReadStatus::Missing:
            result.error = "no picture to copy: " + source.string() + " is missing";
            return result;
        case eng::ReadStatus::Failed:
            result.error = "cannot read " + source.string() + ": " + why;
            return result;
        case eng::ReadStatus::Ok:
            break;
    }
    std::error_code ec;
    std::filesystem::create_directories(albumDir, ec);
    if (ec) {
        result.error = "cannot create " + albumDir.string() + ": " + ec.message();
        return result;
    }
    for (int n = 1; n < 10000; ++n) {
        const std::string name =
            "GlimmerFete-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        const std::filesystem::path target = albumDir / name;
        // Written whole under a temporary name and published without replacing anything, so a
        // kill leaves no half picture and an earlier picture is never overwritten.
        bool exists = false;
        std::string error;
        if (eng::createNewFile(target, data, error, exists)) {
            result.ok = true;
            result.file = target;
            return result;
        }
        if (exists) continue;
        result.error = error;
        return result;
    }
    result.error = "no free picture name left in " + albumDir.string();
    return result;
}

HostBehaviour::HostBehaviour(Config config) : config_(std::move(config)) {
    if (!config_.stamp) config_.stamp = [] { return timeStamp(std::time(nullptr)); };
    // What an album copy killed half-way left in the person's picture folder.
    if (!config_.albumDir.empty()) eng::removeStaleTemporaries(config_.albumDir);
}

bool HostBehaviour::handle(const std::string& classPath, const std::string& method,
                           const std::string& signature, std::optional<bool> /*arg*/,
                           double gameTime) {
    if (classPath != kHostClass || !knownMethod(method, signature)) return false;
    if (method == "cacheInterstitial" || method == "showInterstitial") {
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "host: %s: no advertisements on the desktop",
                     method.c_str());
    } else if (method == "ApplovinInterstitial") {
        rewardsDue_.push_back(gameTime + config_.rewardDelay);
    } else {  // SaveImageAndroidJNI: the picture is whole on disk when this is called
        AlbumCopy copy =
            copyIntoAlbum(config_.writableDir / kSavedImage, config_.albumDir, config_.stamp());
        if (copy.ok)
            SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "host: picture saved as %s",
                         copy.file.c_str());
        else
            eng::log::error("album copy failed: %s", copy.error.c_str());
        copies_.push_back(std::move(copy));
    }
    return true;
}

void HostBehaviour::afterFrame(eng::Director& director) {
    if (rewardsDue_.empty()) return;
    const double now = director.time();
    bool any = false;
    for (auto it = rewardsDue_.begin(); it != rewardsDue_.end();) {
        if (now + eng::kTimeEpsilon >= *it) {
            it = rewardsDue_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (!any) return;
    director.store().setBool(kAllowApplovinKey, true);
    if (!director.store().flush())
        eng::log::error("could not save the store after a rewarded video");
}

}  // namespace host
