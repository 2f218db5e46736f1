// The settings reader on any bytes: never throws, and whatever it accepts is a value the game
// can use as it stands.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "main/cli_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const cli::SettingsResult r = cli::parseSettings(text, "fuzz.ini");
    const cli::Settings& s = r.settings;
    for (const auto* url : {&s.mainStoreUrl, &s.panelStoreUrl})
        if (*url && !cli::isStoreAddress(**url)) std::abort();
    if (s.width.has_value() != s.height.has_value()) std::abort();
    if (s.width && (*s.width < 64 || *s.width > 16384 || *s.height < 64 || *s.height > 16384))
        std::abort();
    return 0;
}
