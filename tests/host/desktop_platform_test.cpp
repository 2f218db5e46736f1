/*
 * Checks how web addresses leave the program: openUrl either refuses an address or hands an
 * argument list to the launcher given at construction, and spawnDetached starts a real process
 * from such a list. The first two tests pass a lambda as the launcher, so no browser opens.
 */
#include "engine/sdl/desktop_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

TEST(DesktopPlatform, OnlyHttpsAddressesReachXdgOpen) {
    std::vector<std::vector<std::string>> launched;
    eng::sdl::DesktopPlatform p(nullptr, [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // Between them the entries cover a missing or foreign scheme, an empty host, whitespace or
    // control characters, and text before the scheme.
    const char* refused[] = {
        "http://example.org",
        "ftp://example.org/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "https://",
        "https:///path",
        "https://exa mple.org",
        "https://a.org/\nrm -rf",
        "-https://a.org",
        "www.example.org",
        "",
        "mailto:a@b.org",
        "https://a.org/$(reboot)\t",
    };
    for (const char* url : refused) EXPECT_FALSE(p.openUrl(url)) << url;
    EXPECT_TRUE(launched.empty());

    EXPECT_TRUE(p.openUrl("https://play.google.com/store/apps/developer?id=A+B&x=$(y)"));
    EXPECT_TRUE(p.openUrl("HTTPS://example.org"));
    // Stops here on a wrong count, since launched[0] is read next.
    ASSERT_EQ(launched.size(), 2u);
    // One argument, handed over as it is: no shell ever sees it.
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{
                  "xdg-open", "https://play.google.com/store/apps/developer?id=A+B&x=$(y)"}));
}

TEST(DesktopPlatform, ALauncherThatFailsIsReported) {
    eng::sdl::DesktopPlatform p(nullptr, [](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(p.openUrl("https://example.org"));
}

TEST(DesktopPlatform, SpawnRunsAProgramWithoutAShell) {
    const auto marker = std::filesystem::temp_directory_path() / "gf-spawn-marker; echo no";
    std::filesystem::remove(marker);
    ASSERT_TRUE(eng::sdl::spawnDetached({"touch", marker.string()}));
    // The child runs on its own, so the file is polled for, up to 200 times 10 ms, about two
    // seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The whole name, semicolon and all, is one file: nothing was split by a shell.
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
    EXPECT_FALSE(eng::sdl::spawnDetached({"/nonexistent/program"}));
}

}  // namespace
