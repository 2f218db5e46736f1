// The store file reader on any bytes, with a round trip: what it accepts writes back to a file
// that reads as the same values; and any set of keys made from the bytes survives a write and a
// read.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/store.h"

namespace {

void roundTrip(const std::map<std::string, bool>& values) {
    std::map<std::string, bool> back;
    std::string why;
    if (!eng::parseStoreText(eng::storeText(values), back, why) || back != values) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, bool> values;
    std::string why;
    if (eng::parseStoreText(text, values, why)) roundTrip(values);

    // Keys split at every NUL, each true or false by its length.
    std::map<std::string, bool> made;
    size_t from = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\0') {
            const std::string key = text.substr(from, i - from);
            made[key] = key.size() % 2 == 0;
            from = i + 1;
        }
    }
    roundTrip(made);
    return 0;
}
