#pragma once
// The settings file: a small, strict INI reader. Every mistake (an unknown section or key, a bad
// value, a line that is not `key = value`, a key given twice) is reported with the file and
// line, and that setting keeps its default; the rest of the file still counts.

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Settings {
    std::optional<std::string> mainStoreUrl;   // [store] main_url
    std::optional<std::string> panelStoreUrl;  // [store] panel_url
    std::optional<bool> fullscreen;            // [window] fullscreen
    std::optional<int> width, height;          // [window] size
};

struct SettingsResult {
    Settings settings;
    std::vector<std::string> problems;  // "FILE:LINE: message"
};

SettingsResult parseSettings(const std::string& text, const std::string& file);
// A file that cannot be read is one problem (FILE: cannot read ...), with every default kept.
SettingsResult loadSettings(const std::string& path);

// A store page the platform will open: https, with no spaces or control characters.
bool isStoreAddress(const std::string& url);

}  // namespace cli
