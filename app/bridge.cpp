/*
 * Sends four fixed calls to the host's static methods through one helper, each with the signature
 * that fits its argument, so name, signature and argument must change together.
 */
#include "app/bridge.h"

#include <optional>
#include <string>

#include "engine/core/director.h"

namespace app::bridge {
namespace {

bool call(const char* method, const char* signature, std::optional<bool> arg) {
    // With no director there is no host to reach, so the call reports false.
    if (!eng::Director::exists()) return false;
    return eng::Director::get().host().callStatic(kHostClass, method, signature, arg);
}

}  // namespace

bool cacheInterstitial() {
    return call("cacheInterstitial", "()V", std::nullopt);
}
bool showInterstitial() {
    return call("showInterstitial", "()V", std::nullopt);
}
bool ApplovinInterstitial() {
    return call("ApplovinInterstitial", "()V", std::nullopt);
}
bool SaveImageAndroidJNI(bool flag) {
    return call("SaveImageAndroidJNI", "(Z)V", flag);
}

}  // namespace app::bridge
