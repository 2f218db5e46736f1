#pragma once
// The host bridge: static methods of the host activity, looked up by class path, name and
// signature through the engine's host seam. Fire-and-forget: a missing method is skipped
// silently and the game never waits for an answer (answers come back through the store).

namespace app::bridge {

inline constexpr const char* kHostClass = "com/tallowpine/GlimmerFete/AppActivity";

// Each returns whether the host had the method (the game itself never relies on it).
bool cacheInterstitial();             // "()V": prepare an interstitial for later
bool showInterstitial();              // "()V": show the prepared interstitial now
bool ApplovinInterstitial();          // "()V": rewarded video; the host then stores "AllowApplovin"
bool SaveImageAndroidJNI(bool flag);  // "(Z)V": copy Image.png into the photo album

}  // namespace app::bridge
