/*
 * Opens web addresses and shows message boxes on the desktop. openUrl first checks the address
 * with isOpenableUrl, then hands an argument list to the launcher given at construction, by
 * default spawnDetached, which starts the program and returns while a detached thread waits for it
 * to exit.
 */
#include "engine/sdl/desktop_platform.h"
#include "engine/core/log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <SDL.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace eng::sdl {

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // These pointers borrow argv's strings, which outlive the spawn call; the list must end in a
    // null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // xdg-open hands the address to the browser and exits; reap it so no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // True means only that the child started; its exit status is dropped.
    return true;
}

bool isOpenableUrl(const std::string& url) {
    constexpr size_t kScheme = 8;  // "https://"
    // At least 9 characters, so the loop and url[kScheme] below stay within the string.
    if (url.size() <= kScheme || url.size() > 2048) return false;
    for (size_t i = 0; i < kScheme; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != "https://"[i]) return false;
    if (url[kScheme] == '/' || url[kScheme] == '?' || url[kScheme] == '#') return false;  // no host
    for (unsigned char ch : url)
        if (ch <= ' ' || ch == 0x7f) return false;
    return true;
}

DesktopPlatform::DesktopPlatform(SDL_Window* window, Launcher launch)
    : window_(window), launch_(std::move(launch)) {}

bool DesktopPlatform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        eng::log::warning("not opening \"%s\": only https addresses open", url.c_str());
        return false;
    }
    // An empty launcher counts as a failed start.
    if (!launch_ || !launch_({"xdg-open", url})) {
        eng::log::error("could not start xdg-open for %s", url.c_str());
        return false;
    }
    return true;
}

void DesktopPlatform::messageBox(const std::string& text, const std::string& title) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                 window_) != 0)
        eng::log::info("%s: %s", title.c_str(), text.c_str());
}

}  // namespace eng::sdl
