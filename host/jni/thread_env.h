#pragma once
// The JNIEnv of the calling thread. A thread the VM does not know yet (the game's own loop on
// the desktop, a worker) is attached on first use and detached again when it ends: a thread that
// exits while still attached keeps its Java peer alive forever, and Android aborts the app.

#include <jni.h>

namespace host {

// Null when the VM refuses (wrong JNI version, out of memory); the caller then skips its call.
JNIEnv* envForThisThread(JavaVM* vm);

}  // namespace host
