#include "host/desktop/host_behaviour.h"

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/file_io.h"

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

AlbumCopy copyIntoAlbum(const std::filesystem::path& source, const std::filesystem::path& albumDir,
                        const std::string& stamp) {
    AlbumCopy result;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        result.error = "no picture to copy: " + source.string() + " is missing";
        return result;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.error = "cannot read " + source.string();
        return result;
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
        // O_EXCL: the name is ours alone, so an earlier picture can never be overwritten.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            result.error = "cannot create " + target.string() + ": " + std::strerror(errno);
            return result;
        }
        const bool written = eng::writeAll(fd, data) && ::fsync(fd) == 0;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            result.error = "cannot write " + target.string() + ": " + std::strerror(errno);
            ::unlink(target.c_str());
            return result;
        }
        result.ok = true;
        result.file = target;
        return result;
    }
    result.error = "no free picture name left in " + albumDir.string();
    return result;
}

HostBehaviour::HostBehaviour(Config config) : config_(std::move(config)) {
    if (!config_.stamp) config_.stamp = [] { return timeStamp(std::time(nullptr)); };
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
            std::cerr << "glimmerfete: album copy failed: " << copy.error << '\n';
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
        std::cerr << "glimmerfete: could not save the store after a rewarded video\n";
}

}  // namespace host
