/*
 * Answers the game's host calls in two steps: handle acts or queues at the call, and afterFrame
 * settles the rest between frames. A reward request becomes a due time, which afterFrame later
 * turns into a stored flag. A picture request reads the file at once, then writes it on the spot
 * or hands it to the writer; either way its result ends in copies_. The due times and copies_ have
 * no lock, so calls to one object must not overlap.
 */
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

HostBehaviour::HostBehaviour(Config config) : config_(std::move(config)) {
    // Calling an empty std::function throws, so a config without a stamp gets the wall clock here.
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
        // Each request adds its own entry: asked at 10.0 with a delay of 2.0, it falls due at
        // 12.0.
        rewardsDue_.push_back(gameTime + config_.rewardDelay);
    } else {  // SaveImageAndroidJNI: the picture is whole on disk when this is called
        saveIntoAlbum();
    }
    return true;
}

void HostBehaviour::saveIntoAlbum() {
    // Read now, while "Image.png" is the picture this call is about.
    std::string bytes;
    AlbumCopy unread;
    if (!readPicture(config_.writableDir / kSavedImage, bytes, unread.error)) {
        reportAlbumCopy(unread);
        copies_.push_back(std::move(unread));
        return;
    }
    if (!config_.writeInBackground) {
        AlbumCopy copy = writeIntoAlbum(bytes, config_.albumDir, config_.stamp());
        reportAlbumCopy(copy);
        copies_.push_back(std::move(copy));
        return;
    }
    // Written on the writer's thread, so this frame does not wait for the disk.
    if (!writer_) writer_ = std::make_unique<AlbumWriter>();
    // The stamp is taken at the call, so the file name tells when the picture was saved, not when
    // the writer reached it.
    writer_->write(std::move(bytes), config_.albumDir, config_.stamp());
}

void HostBehaviour::collectAlbumCopies() {
    if (!writer_) return;
    for (AlbumCopy& copy : writer_->takeFinished()) copies_.push_back(std::move(copy));
}

void HostBehaviour::finishAlbumWrites() {
    // Waiting comes first, or copies still being written would miss this collection.
    if (writer_) writer_->waitUntilIdle();
    collectAlbumCopies();
}

void HostBehaviour::afterFrame(eng::Director& director) {
    collectAlbumCopies();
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
    // Rewards due in the same frame share one flag, so one write and one flush cover them all.
    director.store().setBool(kAllowApplovinKey, true);
    if (!director.store().flush())
        eng::log::error("could not save the store after a rewarded video");
}

}  // namespace host
