/*
 * Holds one process-wide record of the VM and class loader, filled while Java loads the library
 * and read whenever a host is built. Both sides take its mutex, so the two may run on different
 * threads. A missing loader does not stop the load; only a missing VM or environment does.
 */
#include "host/jni/library_load.h"

#include <mutex>

#include "host/jni/local_ref.h"

namespace host {
namespace {

struct Loaded {
    std::mutex mutex;
    JavaVM* vm = nullptr;
    jobject loader = nullptr;  // global reference, kept for the life of the process
};

Loaded& loaded() {
    static Loaded instance;
    return instance;
}

jobject globalLoaderOf(JNIEnv* env, const char* classPath) {
    LocalRef<jclass> cls(env, env->FindClass(classPath));
    if (env->ExceptionCheck() || !cls) {
        env->ExceptionClear();
        return nullptr;
    }
    LocalRef<jclass> classClass(env, env->GetObjectClass(cls.get()));
    const jmethodID getLoader =
        env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (env->ExceptionCheck() || !getLoader) {
        env->ExceptionClear();
        return nullptr;
    }
    LocalRef<jobject> loader(env, env->CallObjectMethod(cls.get(), getLoader));
    if (env->ExceptionCheck() || !loader) {
        env->ExceptionClear();
        return nullptr;
    }
    // The local reference dies with this function, so the caller gets a global one and must keep
    // or delete it.
    return env->NewGlobalRef(loader.get());
}

}  // namespace

jint rememberLibraryLoad(JavaVM* vm) {
    constexpr jint kVersion = JNI_VERSION_1_6;
    void* env = nullptr;
    if (!vm || vm->GetEnv(&env, kVersion) != JNI_OK) return JNI_ERR;
    jobject loader = globalLoaderOf(static_cast<JNIEnv*>(env), kActivityClassPath);

    Loaded& state = loaded();
    std::lock_guard lock(state.mutex);
    // Loaded twice (the same library through another path): keep the first loader.
    if (state.loader && loader) {
        static_cast<JNIEnv*>(env)->DeleteGlobalRef(loader);
    } else if (loader) {
        state.loader = loader;
    }
    state.vm = vm;
    return kVersion;
}

std::unique_ptr<JniHost> hostFromLibraryLoad() {
    Loaded& state = loaded();
    std::lock_guard lock(state.mutex);
    if (!state.vm) return nullptr;
    // JniHost makes its own global reference, so the kept loader can serve later hosts too.
    return std::make_unique<JniHost>(state.vm, state.loader);
}

}  // namespace host
