#include "host/jni/jni_host.h"

#include <algorithm>

#include "host/jni/local_ref.h"
#include "host/jni/thread_env.h"

namespace host {
namespace {

enum class Shape { NoArgs, OneBool, Unsupported };

Shape shapeOf(const std::string& signature) {
    if (signature == "()V") return Shape::NoArgs;
    if (signature == "(Z)V") return Shape::OneBool;
    return Shape::Unsupported;
}

// True when an exception was pending; it is cleared either way, so the thread can go on calling.
bool clearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

JniHost::JniHost(JavaVM* vm, jobject appClassLoader) : vm_(vm) {
    JNIEnv* env = envForThisThread(vm_);
    // With someone else's exception pending no JNI call is allowed: fall back to FindClass.
    if (!env || !appClassLoader || env->ExceptionCheck()) return;
    LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (clearPending(env) || !loaderClass) return;
    // A wrong object here would make every later loadClass call undefined, so check it once.
    if (!env->IsInstanceOf(appClassLoader, loaderClass.get())) return;
    loadClass_ =
        env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearPending(env) || !loadClass_) return;
    loader_ = env->NewGlobalRef(appClassLoader);
}

JniHost::~JniHost() {
    if (!loader_) return;
    if (JNIEnv* env = envForThisThread(vm_)) env->DeleteGlobalRef(loader_);
}

jclass JniHost::findClass(JNIEnv* env, const std::string& classPath) const {
    if (!loader_) {
        jclass found = env->FindClass(classPath.c_str());
        if (clearPending(env)) return nullptr;
        return found;
    }
    // The loader wants the binary name, with dots where JNI writes slashes.
    std::string binaryName = classPath;
    std::replace(binaryName.begin(), binaryName.end(), '/', '.');
    LocalRef<jstring> name(env, env->NewStringUTF(binaryName.c_str()));
    if (clearPending(env) || !name) return nullptr;
    jobject found = env->CallObjectMethod(loader_, loadClass_, name.get());
    if (clearPending(env)) return nullptr;  // ClassNotFoundException: no class, no reference
    return static_cast<jclass>(found);
}

bool JniHost::callStatic(const std::string& classPath, const std::string& method,
                         const std::string& signature, std::optional<bool> arg) {
    const Shape shape = shapeOf(signature);
    if (shape == Shape::Unsupported || (shape == Shape::OneBool && !arg)) return false;
    JNIEnv* env = envForThisThread(vm_);
    if (!env) return false;
    // Someone else's exception on this thread: no JNI call is allowed until its owner handles it,
    // and clearing it here would hide their failure.
    if (env->ExceptionCheck()) return false;

    LocalRef<jclass> cls(env, findClass(env, classPath));
    if (!cls) return false;
    const jmethodID id = env->GetStaticMethodID(cls.get(), method.c_str(), signature.c_str());
    if (clearPending(env) || !id) return false;  // NoSuchMethodError, or a failed class init

    if (shape == Shape::OneBool) {
        jvalue value;
        value.z = *arg ? JNI_TRUE : JNI_FALSE;
        env->CallStaticVoidMethodA(cls.get(), id, &value);
    } else {
        env->CallStaticVoidMethodA(cls.get(), id, nullptr);
    }
    // The host's own failure is not reported back (the game never waits on it), but its exception
    // must not outlive the call.
    clearPending(env);
    return true;
}

}  // namespace host
