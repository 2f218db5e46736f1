#pragma once
// A JNI local reference deleted when it goes out of scope. The game's thread may live for the
// whole run without ever returning to Java, so every local reference it makes must be deleted
// by hand: the VM only frees them when a native frame returns or the thread detaches, and Android
// aborts the app past 512 of them.

#include <jni.h>

namespace host {

template <class T>
class LocalRef {
  public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    T ref_;
};

}  // namespace host
