#include "host/jni/thread_env.h"

namespace host {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Lives in the thread it attached; its destructor runs as that thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread attachedHere;

}  // namespace

JNIEnv* envForThisThread(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, kJniVersion);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;

    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("GlimmerFete native"), nullptr};
    JNIEnv* attached = nullptr;
    // The NDK declares the out-parameter as JNIEnv**, desktop JDKs as void**.
#if defined(__ANDROID__)
    const jint rc = vm->AttachCurrentThread(&attached, &args);
#else
    const jint rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args);
#endif
    if (rc != JNI_OK) return nullptr;
    // Only threads we attached are ours to detach; one the VM or Java started stays as it was.
    attachedHere.vm = vm;
    return attached;
}

}  // namespace host
