/*
 * Starts a Java VM inside the test process and drives a Java double of the host activity through
 * JNI. The constructor creates the VM, then a class loader over the compiled test classes; the
 * helpers that talk to the double load its class through that loader, call a static method or set
 * a static field, and delete their local references. What the VM prints is gathered under a mutex
 * and handed out by takeJniWarnings. The helpers use the JNIEnv of the thread that first called
 * get(), so they must run on that thread.
 */
#include "tests/jni/test_vm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace jnitest {
namespace {

// Guards vmOutput: the VM can print from whichever thread makes a JNI call, while the main thread
// takes the text.
std::mutex outputMutex;
std::string vmOutput;

// Everything the VM prints goes through here, so a test can fail on what -Xcheck:jni reports
// instead of a person having to read the log.
jint JNICALL captureVmOutput(FILE* /*stream*/, const char* format, va_list args) {
    // A va_list can be walked only once, so the measuring pass uses a copy and leaves args for the
    // pass that writes.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return 0;
    // One byte more for the terminator vsnprintf writes, dropped again by pop_back: "WARNING"
    // measures 7, is written into 8 and ends as 7.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    std::fputs(text.c_str(), stderr);  // still visible in the test's output
    std::lock_guard lock(outputMutex);
    // Appended as it comes, with no newline added, so a line the VM prints in several pieces is
    // whole again when takeJniWarnings splits the text.
    vmOutput += text;
    return length;
}

// Turns a null result or a pending Java exception into a C++ one. The Java exception is printed
// and cleared before the throw, because most JNI calls are not allowed while one is pending.
void check(JNIEnv* env, bool ok, const char* what) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ok = false;
    }
    if (!ok) throw std::runtime_error(std::string("test VM set-up failed: ") + what);
}

// new URLClassLoader(new URL[] { new File(dir).toURI().toURL() }), as a global reference.
jobject makeLoaderOver(JNIEnv* env, const char* dir) {
    jclass fileClass = env->FindClass("java/io/File");
    check(env, fileClass, "java.io.File");
    jobject file =
        env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                       env->NewStringUTF(dir));
    check(env, file, "File(dir)");
    jobject uri =
        env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    check(env, uri, "File.toURI");
    jclass uriClass = env->GetObjectClass(uri);
    jobject url =
        env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    check(env, url, "URI.toURL");
    jclass urlClass = env->FindClass("java/net/URL");
    jobjectArray urls = env->NewObjectArray(1, urlClass, url);
    check(env, urls, "URL[]");
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    check(env, loaderClass, "java.net.URLClassLoader");
    jobject loader = env->NewObject(
        loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    check(env, loader, "URLClassLoader");
    // A local reference is valid only on this thread; the global one can be handed to hosts that
    // other threads use. It must be made before the local loader is deleted below.
    jobject global = env->NewGlobalRef(loader);
    // No Java method called this code, so no return to Java will free these references; they are
    // deleted by hand.
    for (jobject local : {static_cast<jobject>(fileClass), file, uri,
                          static_cast<jobject>(uriClass), url, static_cast<jobject>(urlClass),
                          static_cast<jobject>(urls), static_cast<jobject>(loaderClass), loader})
        env->DeleteLocalRef(local);
    return global;
}

}  // namespace

TestVm& TestVm::get() {
    // Never destroyed: a VM cannot be started again, and destroying it waits for its threads.
    static TestVm* vm = new TestVm();
    return *vm;
}

TestVm::TestVm() {
    // A small heap: the VM otherwise reserves more address space than a sanitizer build allows.
    JavaVMOption options[] = {
        {const_cast<char*>("-Djava.class.path="), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-Xss1m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:ReservedCodeCacheSize=32m"), nullptr},
        {const_cast<char*>("-XX:CompressedClassSpaceSize=64m"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)},
    };
    // Two options work as a pair: -Xcheck:jni makes the VM report JNI misuse, and vfprintf sends
    // that text to captureVmOutput.
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes the start fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, &env, &args) != JNI_OK)
        throw std::runtime_error("JNI_CreateJavaVM failed");
    env_ = static_cast<JNIEnv*>(env);
    appLoader_ = makeLoaderOver(env_, GF_JNI_TEST_CLASSES);
}

// Swapping empties the shared text under a short lock, and the filtering runs outside it. Lines
// without "WARNING" are discarded, not kept for the next take.
std::vector<std::string> TestVm::takeJniWarnings() {
    std::string text;
    {
        std::lock_guard lock(outputMutex);
        text.swap(vmOutput);
    }
    std::vector<std::string> warnings;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find("WARNING") != std::string::npos) warnings.push_back(line);
    return warnings;
}

// Asks the loader itself, since FindClass from a native thread would not see the double. loadClass
// wants the name with dots, where FindClass takes slashes. The caller must delete the returned
// reference.
jclass TestVm::activityClass() {
    jclass loaderClass = env_->GetObjectClass(appLoader_);
    jmethodID loadClass =
        env_->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jstring name = env_->NewStringUTF("com.tallowpine.GlimmerFete.AppActivity");
    auto cls = static_cast<jclass>(env_->CallObjectMethod(appLoader_, loadClass, name));
    // Deleting references is allowed with an exception pending, so both go before check can throw.
    env_->DeleteLocalRef(name);
    env_->DeleteLocalRef(loaderClass);
    check(env_, cls, "loading the AppActivity double");
    return cls;
}

// A failed lookup throws with the method's name in the message. The id is not a reference and
// needs no deleting.
jmethodID TestVm::staticMethod(jclass cls, const char* name, const char* signature) {
    jmethodID id = env_->GetStaticMethodID(cls, name, signature);
    check(env_, id, name);
    return id;
}

std::vector<std::string> TestVm::takeCalls() {
    jclass cls = activityClass();
    auto array = static_cast<jobjectArray>(
        env_->CallStaticObjectMethod(cls, staticMethod(cls, "takeCalls", "()[Ljava/lang/String;")));
    check(env_, array, "takeCalls");
    std::vector<std::string> calls;
    // Each round copies the characters before giving them back to the VM, then drops its string,
    // so a long record does not pile up local references and set off the very warnings the tests
    // look for.
    for (jsize i = 0; i < env_->GetArrayLength(array); ++i) {
        auto text = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        calls.emplace_back(chars);
        env_->ReleaseStringUTFChars(text, chars);
        env_->DeleteLocalRef(text);
    }
    env_->DeleteLocalRef(array);
    env_->DeleteLocalRef(cls);
    return calls;
}

int TestVm::callCount() {
    jclass cls = activityClass();
    const jint count = env_->CallStaticIntMethod(cls, staticMethod(cls, "callCount", "()I"));
    // No count means failure, so ok is simply true and only a pending exception makes this throw.
    check(env_, true, "callCount");
    env_->DeleteLocalRef(cls);
    return count;
}

int TestVm::liveThreadsNamed(const std::string& name) {
    jclass cls = activityClass();
    jstring text = env_->NewStringUTF(name.c_str());
    const jint count = env_->CallStaticIntMethod(
        cls, staticMethod(cls, "liveThreadsNamed", "(Ljava/lang/String;)I"), text);
    check(env_, true, "liveThreadsNamed");
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(cls);
    return count;
}

// The field lookup is the step that can fail; the write runs no Java method, so nothing is checked
// after it.
void TestVm::failNextShow() {
    jclass cls = activityClass();
    jfieldID field = env_->GetStaticFieldID(cls, "failNextShow", "Z");
    check(env_, field, "failNextShow");
    env_->SetStaticBooleanField(cls, field, JNI_TRUE);
    env_->DeleteLocalRef(cls);
}

void TestVm::loadLibraryFromActivity(const std::string& path) {
    jclass cls = activityClass();
    jstring text = env_->NewStringUTF(path.c_str());
    env_->CallStaticVoidMethod(cls, staticMethod(cls, "loadLibrary", "(Ljava/lang/String;)V"),
                               text);
    check(env_, true, "System.load");
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(cls);
}

// The library must be loaded first, or the native has no code behind it and the resulting
// UnsatisfiedLinkError makes check throw.
void TestVm::setStoredFromActivity(const char* key, bool value) {
    jclass cls = activityClass();
    jstring text = key ? env_->NewStringUTF(key) : nullptr;
    env_->CallStaticVoidMethod(cls,
                               staticMethod(cls, "nativeSetStoredBool", "(Ljava/lang/String;Z)V"),
                               text, static_cast<jboolean>(value));
    check(env_, true, "nativeSetStoredBool");
    if (text) env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(cls);
}

bool TestVm::getStoredFromActivity(const char* key, bool fallback) {
    jclass cls = activityClass();
    jstring text = key ? env_->NewStringUTF(key) : nullptr;
    const jboolean value = env_->CallStaticBooleanMethod(
        cls, staticMethod(cls, "nativeGetStoredBool", "(Ljava/lang/String;Z)Z"), text,
        static_cast<jboolean>(fallback));
    // Must come before value is used: the result of a JNI call that ended in an exception means
    // nothing.
    check(env_, true, "nativeGetStoredBool");
    if (text) env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(cls);
    return value == JNI_TRUE;
}

// The flag is a static field of a class that stays loaded, so it outlasts the test that set it
// until false is passed.
void TestVm::answerVideos(bool on) {
    jclass cls = activityClass();
    jfieldID field = env_->GetStaticFieldID(cls, "answerVideos", "Z");
    check(env_, field, "answerVideos");
    env_->SetStaticBooleanField(cls, field, on ? JNI_TRUE : JNI_FALSE);
    env_->DeleteLocalRef(cls);
}

int TestVm::playScriptFromActivity(const std::string& filesDir, const std::string& assetDir,
                                   const std::string& script) {
    jclass cls = activityClass();
    jstring files = env_->NewStringUTF(filesDir.c_str());
    jstring assets = env_->NewStringUTF(assetDir.c_str());
    jstring path = env_->NewStringUTF(script.c_str());
    const jint code = env_->CallStaticIntMethod(
        cls,
        staticMethod(cls, "nativePlayScript",
                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I"),
        files, assets, path);
    check(env_, true, "nativePlayScript");
    // The casts give the four references one type, which the braced list needs.
    for (jobject o : {static_cast<jobject>(files), static_cast<jobject>(assets),
                      static_cast<jobject>(path), static_cast<jobject>(cls)})
        env_->DeleteLocalRef(o);
    return code;
}

}  // namespace jnitest
