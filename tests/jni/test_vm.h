#pragma once
// The one Java VM of a JNI test program (a process can start only one, and never a second after
// it ends), started on first use with a small heap and with the VM's own JNI checks on. The
// host-activity double is deliberately NOT on the class path: like an Android app's classes, it is
// visible only through its own class loader, so a lookup that falls back to the system loader
// fails here as it would on a device.

#include <jni.h>

#include <string>
#include <vector>

namespace jnitest {

class TestVm {
  public:
    static TestVm& get();

    JavaVM* vm() const { return vm_; }
    JNIEnv* env() const { return env_; }  // the main thread's, which started the VM
    jobject appLoader() const { return appLoader_; }

    // Lines the VM's JNI checks printed since the last take: "WARNING ..." for a call made with an
    // exception pending, for more live local references than the frame's capacity, and the like.
    std::vector<std::string> takeJniWarnings();

    // The double's record of calls since the last take, in order.
    std::vector<std::string> takeCalls();
    int callCount();
    int liveThreadsNamed(const std::string& name);
    void failNextShow();
    // System.load from the double's class, as the activity loads the game library.
    void loadLibraryFromActivity(const std::string& path);
    // The activity's natives, called as Java calls them; a null key is passed as a Java null.
    void setStoredFromActivity(const char* key, bool value);
    bool getStoredFromActivity(const char* key, bool fallback);
    // The double answers every rewarded video at once through nativeSetStoredBool.
    void answerVideos(bool on);
    // AppActivity.nativePlayScript of the loaded game library, called as Java calls it.
    int playScriptFromActivity(const std::string& filesDir, const std::string& assetDir,
                               const std::string& script);

  private:
    TestVm();
    jclass activityClass();  // local reference
    jmethodID staticMethod(jclass cls, const char* name, const char* signature);

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jobject appLoader_ = nullptr;
};

}  // namespace jnitest
