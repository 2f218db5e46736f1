#include "host/jni/host_store.h"

#include <jni.h>

#include <mutex>
#include <optional>

namespace host {
namespace {

std::mutex storeMutex;
HostStoreAccess currentStore;

std::optional<std::string> keyOf(JNIEnv* env, jstring key) {
    if (!key) return std::nullopt;
    const char* chars = env->GetStringUTFChars(key, nullptr);
    if (!chars) return std::nullopt;  // out of memory, with the error pending for Java
    std::string text(chars);
    env->ReleaseStringUTFChars(key, chars);
    return text;
}

}  // namespace

void setHostStore(HostStoreAccess access) {
    std::lock_guard lock(storeMutex);
    currentStore = std::move(access);
}

}  // namespace host

// The lock is held through the call, so the game cannot swap the store away in the middle of it.
extern "C" JNIEXPORT void JNICALL Java_com_tallowpine_GlimmerFete_AppActivity_nativeSetStoredBool(
    JNIEnv* env, jclass /*activity*/, jstring key, jboolean value) {
    const auto name = host::keyOf(env, key);
    if (!name) return;
    std::lock_guard lock(host::storeMutex);
    if (host::currentStore.set) host::currentStore.set(*name, value == JNI_TRUE);
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_tallowpine_GlimmerFete_AppActivity_nativeGetStoredBool(JNIEnv* env, jclass /*activity*/,
                                                                jstring key, jboolean fallback) {
    const auto name = host::keyOf(env, key);
    if (!name) return fallback;
    std::lock_guard lock(host::storeMutex);
    if (!host::currentStore.get) return fallback;
    return host::currentStore.get(*name, fallback == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}
