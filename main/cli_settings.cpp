/*
 * Reads the INI settings text line by line into optional values and a list of problems.
 * loadSettings fetches the file and hands its text to parseSettings, which tracks the current
 * section, checks each value and leaves a setting unset when its value is refused. No mistake ends
 * the reading, and the caller gets both the good settings and the messages. Unset values let the
 * caller tell "not in the file" from a value equal to the default.
 */
#include "main/cli_settings.h"

#include <set>
#include <sstream>

#include "engine/core/file_io.h"
#include "main/cli_options.h"

namespace cli {
namespace {

// The carriage return is stripped too, so a file with Windows line ends reads the same. A blank
// line comes back empty.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

bool isStoreAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() <= 8 || url.size() > 2048) return false;
    for (unsigned char ch : url)
        if (ch <= ' ' || ch == 0x7f) return false;
    return true;
}

SettingsResult parseSettings(const std::string& text, const std::string& file) {
    SettingsResult r;
    // A byte-order mark (some editors start a UTF-8 file with one) is not part of line 1.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::istringstream in(text.rfind(kBom, 0) == 0 ? text.substr(kBom.size()) : text);
    std::string raw, section;
    std::set<std::string> seen;
    int line = 0;
    auto problem = [&](const std::string& m) {
        r.problems.push_back(file + ":" + std::to_string(line) + ": " + m);
    };
    while (std::getline(in, raw)) {
        ++line;
        const std::string s = trim(raw);
        if (s.empty() || s[0] == '#' || s[0] == ';') continue;
        if (s.front() == '[') {
            if (s.back() != ']') {
                problem("a section header needs a closing ]");
                // "?" stands for a section whose header was refused; its keys are skipped until
                // the next header.
                section = "?";
                continue;
            }
            section = trim(s.substr(1, s.size() - 2));
            if (section != "store" && section != "window") {
                problem("unknown section [" + section + "] (known: [store], [window])");
                section = "?";
            }
            continue;
        }
        // The first = ends the key, so an address with = in its query stays whole.
        const size_t eq = s.find('=');
        if (eq == std::string::npos) {
            problem("expected key = value, got \"" + s + "\"");
            continue;
        }
        const std::string key = trim(s.substr(0, eq));
        std::string value = trim(s.substr(eq + 1));
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (section == "?") continue;  // already reported at its header
        if (section.empty()) {
            problem("\"" + key + "\" is outside any section ([store] or [window])");
            continue;
        }
        const std::string full = section + "." + key;
        // The key is noted before its value is checked, so a refused first value still uses it up:
        // "size = big" followed by "size = 800x600" gives two problems and leaves the size unset.
        if (!seen.insert(full).second) {
            problem("\"" + key + "\" is given twice in [" + section + "]; the first one counts");
            continue;
        }
        if (full == "store.main_url" || full == "store.panel_url") {
            if (!isStoreAddress(value)) {
                problem("\"" + value + "\" is not an https address; keeping the default");
                continue;
            }
            (key == "main_url" ? r.settings.mainStoreUrl : r.settings.panelStoreUrl) = value;
        } else if (full == "window.fullscreen") {
            if (value == "true")
                r.settings.fullscreen = true;
            else if (value == "false")
                r.settings.fullscreen = false;
            else
                problem("fullscreen wants true or false, not \"" + value + "\"");
        } else if (full == "window.size") {
            int w, h;
            if (!parseSize(value, w, h)) {
                problem("size wants WIDTHxHEIGHT such as 1280x960 (64..16384), not \"" + value +
                        "\"");
                continue;
            }
            r.settings.width = w, r.settings.height = h;
        } else {
            problem("unknown key \"" + key + "\" in [" + section + "]");
        }
    }
    return r;
}

SettingsResult loadSettings(const std::string& path) {
    // A folder would read as an empty file and a FIFO would block: only a regular file of a
    // settings file's size is read.
    constexpr size_t kMaxSettingsBytes = 64 * 1024;
    std::string text, why;
    const eng::ReadStatus read =
        eng::readRegularFile(path, {.maxBytes = kMaxSettingsBytes}, text, why);
    if (read != eng::ReadStatus::Ok) {
        SettingsResult r;
        r.problems.push_back(path + ": cannot read the settings file (" +
                             (read == eng::ReadStatus::Missing ? "no such file" : "it " + why) +
                             "); using the defaults");
        return r;
    }
    return parseSettings(text, path);
}

}  // namespace cli
