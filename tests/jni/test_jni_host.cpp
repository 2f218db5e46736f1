// The JNI host against a real Java VM and a recording double of the host activity.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/jni/host_store.h"
#include "host/jni/jni_host.h"
#include "host/jni/library_load.h"
#include "tests/jni/test_vm.h"

namespace {

using jnitest::TestVm;

constexpr const char* kActivity = "com/tallowpine/GlimmerFete/AppActivity";
constexpr const char* kAttachedThreadName = "GlimmerFete native";

// A leak makes the VM warn on every call after the first few: show only the start.
std::string joined(const std::vector<std::string>& lines) {
    constexpr size_t kShown = 10;
    std::string text;
    for (size_t i = 0; i < lines.size() && i < kShown; ++i) text += lines[i] + "\n";
    if (lines.size() > kShown) text += "... " + std::to_string(lines.size() - kShown) + " more\n";
    return text;
}

class JniHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vm.takeCalls();
        vm.takeJniWarnings();
    }
    // Every test ends with the main thread clean and nothing for -Xcheck:jni to complain about.
    void TearDown() override {
        EXPECT_FALSE(vm.env()->ExceptionCheck()) << "a Java exception was left pending";
        const auto warnings = vm.takeJniWarnings();
        EXPECT_TRUE(warnings.empty()) << joined(warnings);
    }

    TestVm& vm = TestVm::get();
    host::JniHost host{vm.vm(), vm.appLoader()};
};

TEST_F(JniHostTest, EachHostMethodIsCalledWithItsArgument) {
    ASSERT_TRUE(host.hasAppClassLoader());
    struct Case {
        const char* method;
        const char* signature;
        std::optional<bool> arg;
        const char* recorded;
    };
    const Case cases[] = {
        {"cacheInterstitial", "()V", std::nullopt, "cacheInterstitial"},
        {"showInterstitial", "()V", std::nullopt, "showInterstitial"},
        {"ApplovinInterstitial", "()V", std::nullopt, "ApplovinInterstitial"},
        {"SaveImageAndroidJNI", "(Z)V", true, "SaveImageAndroidJNI true"},
        {"SaveImageAndroidJNI", "(Z)V", false, "SaveImageAndroidJNI false"},
        // A bool given to a method that takes none is not passed on.
        {"cacheInterstitial", "()V", true, "cacheInterstitial"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_TRUE(host.callStatic(kActivity, c.method, c.signature, c.arg)) << c.method;
        expected.push_back(c.recorded);
    }
    EXPECT_EQ(vm.takeCalls(), expected);
}

TEST_F(JniHostTest, MissingClassMethodOrSignatureIsSkippedWithNothingPending) {
    struct Case {
        const char* why;
        const char* classPath;
        const char* method;
        const char* signature;
        std::optional<bool> arg;
    };
    const Case cases[] = {
        {"missing class", "com/tallowpine/GlimmerFete/NoSuchActivity", "cacheInterstitial", "()V",
         std::nullopt},
        {"class path with dots", "com.tallowpine.GlimmerFete.AppActivity.Nope", "cacheInterstitial",
         "()V", std::nullopt},
        {"empty class path", "", "cacheInterstitial", "()V", std::nullopt},
        {"missing method", kActivity, "rateThisApp", "()V", std::nullopt},
        {"bool method asked without one", kActivity, "SaveImageAndroidJNI", "()V", std::nullopt},
        {"plain method asked with a bool", kActivity, "showInterstitial", "(Z)V", true},
        {"other return type", kActivity, "cacheInterstitial", "()Z", std::nullopt},
        {"int argument", kActivity, "SaveImageAndroidJNI", "(I)V", std::nullopt},
        {"malformed signature", kActivity, "cacheInterstitial", "(", std::nullopt},
        {"bool signature, no bool given", kActivity, "SaveImageAndroidJNI", "(Z)V", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(host.callStatic(c.classPath, c.method, c.signature, c.arg)) << c.why;
        EXPECT_FALSE(vm.env()->ExceptionCheck()) << c.why;
    }
    EXPECT_TRUE(vm.takeCalls().empty());
    // The thread is still fit for JNI: the next real call goes through.
    EXPECT_TRUE(host.callStatic(kActivity, "ApplovinInterstitial", "()V", std::nullopt));
    EXPECT_EQ(vm.takeCalls(), std::vector<std::string>{"ApplovinInterstitial"});
}

TEST_F(JniHostTest, AnExceptionThrownByTheHostIsClearedAndTheGameCarriesOn) {
    vm.failNextShow();
    EXPECT_TRUE(host.callStatic(kActivity, "showInterstitial", "()V", std::nullopt));
    EXPECT_FALSE(vm.env()->ExceptionCheck());
    EXPECT_TRUE(host.callStatic(kActivity, "cacheInterstitial", "()V", std::nullopt));
    EXPECT_EQ(vm.takeCalls(), (std::vector<std::string>{"showInterstitial", "cacheInterstitial"}));
}

TEST_F(JniHostTest, AnExceptionAlreadyPendingIsLeftToItsOwner) {
    JNIEnv* env = vm.env();
    jclass error = env->FindClass("java/lang/IllegalStateException");
    ASSERT_NE(error, nullptr);
    env->ThrowNew(error, "someone else's failure");
    EXPECT_FALSE(host.callStatic(kActivity, "cacheInterstitial", "()V", std::nullopt));
    EXPECT_TRUE(env->ExceptionCheck());
    env->ExceptionClear();
    env->DeleteLocalRef(error);
    EXPECT_TRUE(vm.takeCalls().empty());
}

// -Xcheck:jni warns as soon as a thread holds more live local references than its frame's
// capacity, so a host that leaked even one reference a call would trip it within 16 calls.
constexpr jint kFrameCapacity = 16;

TEST_F(JniHostTest, TheLocalReferenceCheckSeesALeak) {
    JNIEnv* env = vm.env();
    ASSERT_EQ(env->PushLocalFrame(kFrameCapacity), JNI_OK);
    for (int i = 0; i < 4 * kFrameCapacity; ++i) env->NewStringUTF("leaked");
    env->PopLocalFrame(nullptr);
    const auto warnings = vm.takeJniWarnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(joined(warnings).find("JNI local refs"), std::string::npos) << joined(warnings);
}

TEST_F(JniHostTest, HundredThousandCallsStayWithinASmallLocalFrame) {
    JNIEnv* env = vm.env();
    ASSERT_EQ(env->PushLocalFrame(kFrameCapacity), JNI_OK);
    constexpr int kCalls = 100'000;
    int found = 0;
    for (int i = 0; i < kCalls; ++i) {
        switch (i % 5) {
            case 0:
                found += host.callStatic(kActivity, "cacheInterstitial", "()V", {});
                break;
            case 1:
                found += host.callStatic(kActivity, "showInterstitial", "()V", {});
                break;
            case 2:
                found += host.callStatic(kActivity, "ApplovinInterstitial", "()V", {});
                break;
            case 3:
                found += host.callStatic(kActivity, "SaveImageAndroidJNI", "(Z)V", true);
                break;
            // The failing paths must not leak either.
            default:
                found += host.callStatic(kActivity, "rateThisApp", "()V", {});
                found += host.callStatic("com/tallowpine/Missing", "cacheInterstitial", "()V", {});
        }
    }
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(found, kCalls / 5 * 4);
    EXPECT_EQ(vm.callCount(), kCalls / 5 * 4);
    vm.takeCalls();
}

TEST_F(JniHostTest, ANativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    bool calledThere = false, attachedThere = false, findClassSawActivity = true;
    std::thread game([&] {
        calledThere = host.callStatic(kActivity, "SaveImageAndroidJNI", "(Z)V", true) &&
                      host.callStatic(kActivity, "cacheInterstitial", "()V", std::nullopt);
        void* env = nullptr;
        attachedThere = vm.vm()->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK;
        if (!attachedThere) return;
        // Why the loader matters: plain FindClass on this thread sees only the system's classes.
        auto* jni = static_cast<JNIEnv*>(env);
        jclass direct = jni->FindClass(kActivity);
        findClassSawActivity = direct != nullptr;
        jni->ExceptionClear();
        if (direct) jni->DeleteLocalRef(direct);
    });
    game.join();
    EXPECT_TRUE(calledThere);
    EXPECT_TRUE(attachedThere);
    EXPECT_FALSE(findClassSawActivity);
    EXPECT_EQ(vm.takeCalls(),
              (std::vector<std::string>{"SaveImageAndroidJNI true", "cacheInterstitial"}));
    EXPECT_EQ(vm.liveThreadsNamed(kAttachedThreadName), 0) << "thread left attached";
}

TEST_F(JniHostTest, SeveralThreadsCallAtOnce) {
    constexpr int kThreads = 4, kCallsEach = 2'000;
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kCallsEach; ++i)
                found += host.callStatic(kActivity, "SaveImageAndroidJNI", "(Z)V", i % 2 == 0);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(found.load(), kThreads * kCallsEach);
    EXPECT_EQ(vm.callCount(), kThreads * kCallsEach);
    vm.takeCalls();
    EXPECT_EQ(vm.liveThreadsNamed(kAttachedThreadName), 0);
}

TEST_F(JniHostTest, WithoutTheAppClassLoaderTheCallIsSkippedCleanly) {
    JNIEnv* env = vm.env();
    jstring notALoader = env->NewStringUTF("not a class loader");
    for (jobject loader : {static_cast<jobject>(nullptr), static_cast<jobject>(notALoader)}) {
        host::JniHost plain(vm.vm(), loader);
        EXPECT_FALSE(plain.hasAppClassLoader());
        // The double is visible only through its own loader, as an app's classes are on Android.
        EXPECT_FALSE(plain.callStatic(kActivity, "cacheInterstitial", "()V", std::nullopt));
        EXPECT_FALSE(env->ExceptionCheck());
        // System classes are still found: the fallback lookup itself works.
        EXPECT_TRUE(plain.callStatic("java/lang/System", "gc", "()V", std::nullopt));
    }
    env->DeleteLocalRef(notALoader);
    host::JniHost noVm(nullptr, vm.appLoader());
    EXPECT_FALSE(noVm.callStatic(kActivity, "cacheInterstitial", "()V", std::nullopt));
    EXPECT_TRUE(vm.takeCalls().empty());
}

TEST_F(JniHostTest, TheLibraryLoadedByTheActivityKeepsTheActivitysLoader) {
    // The activity loads the game library from its own class, as on Android; JNI_OnLoad runs
    // inside the activity's class loader and keeps it for the game's threads.
    vm.loadLibraryFromActivity(GF_HOST_JNI_LIBRARY);
    auto loaded = host::hostFromLibraryLoad();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->hasAppClassLoader());
    bool called = false;
    std::thread game([&] {
        called = loaded->callStatic(kActivity, "ApplovinInterstitial", "()V", std::nullopt);
    });
    game.join();
    EXPECT_TRUE(called);
    EXPECT_EQ(vm.takeCalls(), std::vector<std::string>{"ApplovinInterstitial"});
}

TEST_F(JniHostTest, TheActivityAnswersThroughTheGamesStore) {
    vm.loadLibraryFromActivity(GF_HOST_JNI_LIBRARY);
    std::map<std::string, bool> store;

    // Before the game hands its store over, a write goes nowhere (it is not kept to be replayed
    // later) and a read is the fallback.
    vm.setStoredFromActivity("AllowApplovin", true);
    EXPECT_TRUE(vm.getStoredFromActivity("rectads", true));
    EXPECT_FALSE(vm.getStoredFromActivity("rectads", false));

    host::setHostStore({[&](const std::string& key, bool fallback) {
                            const auto it = store.find(key);
                            return it == store.end() ? fallback : it->second;
                        },
                        [&](const std::string& key, bool value) { store[key] = value; }});
    EXPECT_TRUE(store.empty()) << "a write from before the hand-over reached the store";
    EXPECT_FALSE(vm.getStoredFromActivity("AllowApplovin", false));
    vm.setStoredFromActivity("AllowApplovin", true);  // the rewarded video was watched
    vm.setStoredFromActivity(nullptr, true);          // a host bug, ignored
    EXPECT_EQ(store, (std::map<std::string, bool>{{"AllowApplovin", true}}));
    store["rectads"] = true;
    EXPECT_TRUE(vm.getStoredFromActivity("rectads", false));
    EXPECT_FALSE(vm.getStoredFromActivity("neverWritten", false));
    EXPECT_TRUE(vm.getStoredFromActivity(nullptr, true));
    host::setHostStore({});
    EXPECT_FALSE(vm.getStoredFromActivity("rectads", false));
}

}  // namespace
