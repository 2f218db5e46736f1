#pragma once
// What the game library keeps from the moment Java loads it: the VM, and the class loader of the
// host activity class. JNI_OnLoad runs on the thread that called System.loadLibrary, inside the
// activity's class loader, so there FindClass sees the application's classes; on the game's own
// threads it would see only the system's, and every host call would be skipped.

#include <jni.h>

#include <memory>

#include "host/jni/jni_host.h"

namespace host {

inline constexpr const char* kActivityClassPath = "com/tallowpine/GlimmerFete/AppActivity";

// Called by JNI_OnLoad; returns the JNI version the library needs. When the activity class cannot
// be found the VM is still kept, and later calls fall back to FindClass.
jint rememberLibraryLoad(JavaVM* vm);

// A host built from what the library load kept; null when Java never loaded this library.
std::unique_ptr<JniHost> hostFromLibraryLoad();

}  // namespace host
