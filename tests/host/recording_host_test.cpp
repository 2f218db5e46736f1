/*
 * Drives a recording host through the automation driver, with only the host hook set, and checks
 * that host calls are logged, that their delayed effects follow game time, and that files land in
 * the driver's data directory. Frames are the clock here: sixty make one game second.
 */
#include "host/recording/recording_host.h"

#include <gtest/gtest.h>

#include <fstream>

#include "automation/driver.h"
#include "engine/core/director.h"

namespace {

automation::GameHooks hostOnly() {
    automation::GameHooks h;
    h.makeHost = [](const std::filesystem::path& dir) {
        return std::make_unique<host::RecordingGameHost>(dir);
    };
    return h;
}

TEST(RecordingGameHost, RewardedVideoCountsAsWatchedTwoGameSecondsLater) {
    automation::Driver d(hostOnly());
    // Seven frames first, so that a delay counted from the start instead of from the call would
    // show: 7 + 119 = 126 is already past 120.
    d.frames(7);
    d.director().host().callStatic(host::kHostClass, "ApplovinInterstitial", "()V", std::nullopt);
    EXPECT_EQ(d.hostCalls("ApplovinInterstitial"), 1);
    d.frames(119);
    EXPECT_FALSE(d.store("AllowApplovin"));
    // Time stands still in the background: no reward there.
    d.background();
    d.frames(300);
    EXPECT_FALSE(d.store("AllowApplovin"));
    d.foreground();
    // The 120th foreground frame since the call completes the two seconds.
    d.frames(1);
    EXPECT_TRUE(d.store("AllowApplovin"));
    // Written through to disk, as the Android host's write would be.
    std::ifstream in(d.dataDir() / "store.ini");
    EXPECT_TRUE(in.good());
}

TEST(RecordingGameHost, AlbumCopyGoesIntoTheDataDirectory) {
    automation::Driver d(hostOnly());
    std::ofstream(d.dataDir() / "Image.png") << "picture";
    eng::Host& h = d.director().host();
    EXPECT_TRUE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "(Z)V", true));
    d.frames(60);
    EXPECT_TRUE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "(Z)V", true));
    EXPECT_TRUE(d.fileExists("album/GlimmerFete-20000101-000000.png"));
    EXPECT_TRUE(d.fileExists("album/GlimmerFete-20000101-000001.png"));
    // A call the host does not have is recorded as not found.
    EXPECT_FALSE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "()V", std::nullopt));
    // Calls are counted by name whether found or not: two found and one with the wrong signature.
    EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 3);
    EXPECT_FALSE(d.host().calls.back().found);
}

TEST(RecordingGameHost, AMissingPictureIsReportedNotCopied) {
    automation::Driver d(hostOnly());
    auto& h = static_cast<host::RecordingGameHost&>(d.host());
    // True means only that the method was found; the copy's own outcome is in albumCopies().
    EXPECT_TRUE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "(Z)V", true));
    ASSERT_EQ(h.behaviour().albumCopies().size(), 1u);
    EXPECT_FALSE(h.behaviour().albumCopies()[0].ok);
    EXPECT_FALSE(d.fileExists("album/GlimmerFete-20000101-000000.png"));
}

}  // namespace
