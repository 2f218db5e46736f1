#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "main/run.h"

namespace run {
namespace {

std::filesystem::path exeDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path home() {
    const char* h = std::getenv("HOME");
    return h && *h ? std::filesystem::path(h) : std::filesystem::path("/tmp");
}

std::filesystem::path xdg(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    // The XDG rules: a relative value is invalid and must be ignored.
    if (v && *v == '/') return v;
    return home() / fallback;
}

// Looked for beside the binary first: installed (../share/glimmerfete/...), then in the build
// tree's layout (the binary at its top), so a moved build tree still works; last the build tree
// this binary was built in.
std::filesystem::path bundled(const char* installed, const char* inBuildTree, const char* builtIn) {
    const auto dir = exeDir();
    std::error_code ec;
    if (!dir.empty()) {
        for (const auto& p :
             {dir.parent_path() / "share" / "glimmerfete" / installed, dir / inBuildTree})
            if (std::filesystem::is_directory(p, ec)) return p;
    }
    return builtIn;
}

}  // namespace

std::filesystem::path bundledAssets() {
    return bundled("pack", "assets/pack", GF_BUILD_ASSET_DIR);
}
std::filesystem::path bundledScripts() {
    return bundled("autoplay", "autoplay", GF_BUILD_SCRIPT_DIR);
}

std::filesystem::path defaultDataDir() {
    return xdg("XDG_DATA_HOME", ".local/share") / "glimmerfete";
}

std::filesystem::path defaultSettingsFile() {
    return xdg("XDG_CONFIG_HOME", ".config") / "glimmerfete" / "settings.ini";
}

bool makePrivateDir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + dir.string() + ": " + std::generic_category().message(errno);
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = dir.string() + " is not a folder";
        return false;
    }
    if (::access(dir.c_str(), W_OK) != 0) {
        error = "cannot write in " + dir.string();
        return false;
    }
    return true;
}

}  // namespace run
