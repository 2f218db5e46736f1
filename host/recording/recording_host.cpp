#include "host/recording/recording_host.h"

#include <cmath>
#include <cstdio>

#include "engine/core/director.h"

namespace host {
namespace {

double gameTime() {
    return eng::Director::exists() ? eng::Director::get().time() : 0.0;
}

// A stamp from the game clock, so a replayed run names its pictures the same way every time.
std::string gameStamp() {
    const long seconds = static_cast<long>(std::floor(gameTime()));
    char buf[40];
    std::snprintf(buf, sizeof buf, "20000101-%02ld%02ld%02ld", (seconds / 3600) % 24,
                  (seconds / 60) % 60, seconds % 60);
    return buf;
}

}  // namespace

RecordingGameHost::RecordingGameHost(std::filesystem::path writableDir)
    : behaviour_({writableDir, writableDir / "album", 2.0, gameStamp}) {
    available = {"cacheInterstitial", "showInterstitial", "ApplovinInterstitial",
                 "SaveImageAndroidJNI"};
}

bool RecordingGameHost::callStatic(const std::string& classPath, const std::string& method,
                                   const std::string& signature, std::optional<bool> arg) {
    eng::headless::RecordingHost::callStatic(classPath, method, signature, arg);
    const bool found = behaviour_.handle(classPath, method, signature, arg, gameTime());
    // The record says what this host really did (a wrong class or signature is not found).
    if (!calls.empty()) calls.back().found = found;
    return found;
}

}  // namespace host
