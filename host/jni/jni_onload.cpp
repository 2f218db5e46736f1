// The entry point the VM looks for when System.loadLibrary loads the game library.

#include <jni.h>

#include "host/jni/library_load.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    return host::rememberLibraryLoad(vm);
}
