// The game sees one host seam: the desktop window's host, the recording host of tests and the JNI
// host of Android answer the same session of calls the same way, so code written against eng::Host
// runs on any of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/recording.h"
#include "host/desktop/desktop_host.h"
#include "host/jni/jni_host.h"
#include "tests/jni/test_vm.h"

namespace {

constexpr const char* kActivity = "com/tallowpine/GlimmerFete/AppActivity";

struct HostCall {
    const char* method;
    const char* signature;
    std::optional<bool> arg;
};

// What a child's session asks of the host: the main menu, the activity select entered from it, a
// locked activity, a photo saved, and a method this host activity does not have.
constexpr HostCall kSession[] = {
    {"cacheInterstitial", "()V", std::nullopt}, {"showInterstitial", "()V", std::nullopt},
    {"cacheInterstitial", "()V", std::nullopt}, {"ApplovinInterstitial", "()V", std::nullopt},
    {"SaveImageAndroidJNI", "(Z)V", true},      {"rateThisApp", "()V", std::nullopt},
};

// The routine knows only the seam; it reports which calls the host had.
std::vector<bool> playSession(eng::Host& host) {
    std::vector<bool> found;
    for (const HostCall& call : kSession)
        found.push_back(host.callStatic(kActivity, call.method, call.signature, call.arg));
    return found;
}

TEST(HostSeam, DesktopRecordingAndJniHostsAnswerTheSameSessionAlike) {
    eng::headless::RecordingHost recording;
    recording.available = {"cacheInterstitial", "showInterstitial", "ApplovinInterstitial",
                           "SaveImageAndroidJNI"};
    jnitest::TestVm& vm = jnitest::TestVm::get();
    vm.takeCalls();
    host::JniHost jni(vm.vm(), vm.appLoader());

    // The desktop host copies the picture into an album folder of its own here.
    const auto dir = std::filesystem::path(testing::TempDir()) / "gf_host_seam";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Image.png") << "picture";
    host::DesktopHost desktop(dir, dir / "album");

    const std::vector<bool> fromRecording = playSession(recording);
    const std::vector<bool> fromDesktop = playSession(desktop);
    const std::vector<bool> fromJni = playSession(jni);
    EXPECT_EQ(fromJni, fromRecording);
    EXPECT_EQ(fromJni, fromDesktop);
    EXPECT_EQ(fromJni, (std::vector<bool>{true, true, true, true, true, false}));

    // The same calls, with the same argument, reached both hosts.
    std::vector<std::string> recorded;
    for (const auto& call : recording.calls) {
        if (!call.found) continue;
        recorded.push_back(call.method + (call.arg ? (*call.arg ? " true" : " false") : ""));
    }
    EXPECT_EQ(vm.takeCalls(), recorded);
    EXPECT_FALSE(vm.env()->ExceptionCheck());
    desktop.finishAlbumWrites();
    EXPECT_EQ(desktop.behaviour().albumCopies().size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
