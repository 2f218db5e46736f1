// The game as the library the Android host activity loads (libglimmerfete.so). The activity's
// SDL side calls SDL_main to play; JNI_OnLoad (host/jni, compiled into this library) has kept the
// VM and the activity's class loader by then, so the game's host is the activity itself, and the
// game's store is handed to the activity's natives for as long as a game runs.
//
// nativePlayScript plays a play script headless against the same host: the activity's scripted
// test entry, and how the JVM tests here prove the whole path from a child's tap to the host.

#include <jni.h>

#include <iostream>
#include <string>

#include "engine/core/director.h"
#include "engine/core/store.h"
#include "host/jni/host_store.h"
#include "host/jni/library_load.h"
#include "main/run.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace {

// The host activity is the game's host when Java loaded this library; else the plan keeps the
// desktop's (the library loaded by a plain program).
void useActivity(run::Plan& plan) {
    plan.makeHost = []() -> std::unique_ptr<eng::Host> { return host::hostFromLibraryLoad(); };
    plan.directorChanged = [](eng::Director* director) {
        if (director == nullptr) {
            host::setHostStore({});
            return;
        }
        eng::Store* store = &director->store();
        host::setHostStore({[store](const std::string& key, bool fallback) {
                                return store->getBool(key, fallback);
                            },
                            [store](const std::string& key, bool value) {
                                store->setBool(key, value);
                                store->flush();
                            }});
    };
}

std::string text(JNIEnv* env, jstring s) {
    if (s == nullptr) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

// SDL's Android activity runs this on its game thread.
extern "C" JNIEXPORT int SDL_main(int /*argc*/, char* /*argv*/[]) {
    run::Plan plan;
    plan.assetRoots = {run::bundledAssets()};
#ifdef __ANDROID__
    // The activity's getFilesDir(): where SaveImageAndroidJNI looks for Image.png.
    plan.dataDir = SDL_AndroidGetInternalStoragePath();
#else
    plan.dataDir = run::defaultDataDir();
#endif
    std::string error;
    if (!run::makePrivateDir(plan.dataDir, error)) {
        std::cerr << "glimmerfete: " << error << '\n';
        return 1;
    }
    useActivity(plan);
    return run::playWindow(plan);
}

// AppActivity.nativePlayScript(filesDir, assetDir, scriptPath): 0 when every check passed, 1 when
// one failed, 2 for a script that cannot run.
extern "C" JNIEXPORT jint JNICALL Java_com_tallowpine_GlimmerFete_AppActivity_nativePlayScript(
    JNIEnv* env, jclass /*activity*/, jstring filesDir, jstring assetDir, jstring scriptPath) {
    run::Plan plan;
    plan.options.headless = true;
    plan.options.scripts = {text(env, scriptPath)};
    plan.dataDir = text(env, filesDir);
    const std::string assets = text(env, assetDir);
    if (!assets.empty()) plan.assetRoots.push_back(assets);
    plan.assetRoots.push_back(run::bundledAssets());
    if (plan.dataDir.empty() || plan.options.scripts.front().empty()) return 2;
    useActivity(plan);
    return run::playScripts(plan);
}
