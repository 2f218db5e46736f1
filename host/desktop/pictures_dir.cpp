/*
 * Finds the picture folder by trying the environment, then user-dirs.dirs, then Pictures under the
 * home directory. A configured value that is not absolute is passed over for the next source. The
 * folder is only named here, not created or checked.
 */
#include "host/desktop/pictures_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {
namespace {

const char* systemEnv(const char* name) {
    return std::getenv(name);
}

std::string expandHome(std::string value, const std::string& home) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // with home /home/kid, $HOME/Pics becomes /home/kid/Pics.
    if (value.rfind("$HOME", 0) == 0)
        value = home + value.substr(5);
    else if (value.rfind("${HOME}", 0) == 0)
        value = home + value.substr(7);
    return value;
}

}  // namespace

std::filesystem::path parseUserDirs(const std::string& text, const std::string& home) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // The size check keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Quotes go first, because the expansion looks only at the start of the value.
        value = expandHome(value, home);
        // Only an absolute place counts; anything else would land relative to where we run.
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

std::filesystem::path picturesDir(EnvLookup env) {
    if (!env) env = systemEnv;
    const char* homeEnv = env("HOME");
    // An unset or empty HOME becomes /tmp, so the last fallback is then /tmp/Pictures.
    const std::string home = homeEnv && *homeEnv ? homeEnv : "/tmp";
    if (const char* direct = env("XDG_PICTURES_DIR"); direct && *direct == '/')
        return expandHome(direct, home);
    const char* config = env("XDG_CONFIG_HOME");
    const std::filesystem::path configDir = config && *config == '/'
                                                ? std::filesystem::path(config)
                                                : std::filesystem::path(home) / ".config";
    std::ifstream in(configDir / "user-dirs.dirs");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::path found = parseUserDirs(text.str(), home);
        if (!found.empty()) return found;
    }
    return std::filesystem::path(home) / "Pictures";
}

std::filesystem::path albumDir(EnvLookup env) {
    return picturesDir(env) / "GlimmerFete";
}

}  // namespace host
