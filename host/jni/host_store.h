#pragma once
// The host activity answers the game through the game's persistent store: it writes true under
// "AllowApplovin" once a rewarded video has been watched, and reads "rectads" to know when a
// rectangle ad may show. These are the native methods of the activity class behind that
// (AppActivity.nativeSetStoredBool / nativeGetStoredBool); the game's start-up on Android hands
// them its store here.
//
// Plain functions rather than the store itself, so this library needs nothing of the engine. They
// are called on the host's threads (the UI thread, an ad network's callback), so the store behind
// them must take writes from any thread.

#include <functional>
#include <string>

namespace host {

struct HostStoreAccess {
    std::function<bool(const std::string& key, bool fallback)> get;
    std::function<void(const std::string& key, bool value)> set;
};

// Replaces the store the natives reach; an empty access (the default) drops writes and reads the
// fallback, so a host that calls too early or too late changes nothing.
void setHostStore(HostStoreAccess access);

}  // namespace host
