#pragma once
// The host activity reached over JNI, as on Android. Each call looks the class up through the
// application's class loader, then the static method by name and signature, and calls it with the
// bool where the signature has one. Anything missing (class, method, a signature the host does not
// have) is skipped silently with the Java exception cleared: a pending exception left behind would
// make the next JNI call of the game undefined, and the game must carry on without its host.
//
// Calls may come from any thread; a thread the VM does not know is attached for the call and
// detached when it ends. The host must be destroyed before the VM is.

#include <jni.h>

#include "engine/core/services.h"

namespace host {

class JniHost : public eng::Host {
  public:
    // `appClassLoader`: a java.lang.ClassLoader that sees the application's classes, normally the
    // one that loaded the host activity (see library_load.h); the host keeps its own global
    // reference to it. Without one (null, or not a class loader) classes are found with FindClass,
    // which on a thread Java did not start sees only the system's classes.
    JniHost(JavaVM* vm, jobject appClassLoader);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Only "()V" and "(Z)V" are called (all the host activity has); "(Z)V" needs the bool. Any
    // other shape is refused before the VM is asked, since its arguments could not be passed.
    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, std::optional<bool> arg) override;

    bool hasAppClassLoader() const { return loader_ != nullptr; }

  private:
    // A local reference to the class, or null with no exception pending.
    jclass findClass(JNIEnv* env, const std::string& classPath) const;

    JavaVM* vm_;
    jobject loader_ = nullptr;  // global reference
    jmethodID loadClass_ = nullptr;
};

}  // namespace host
