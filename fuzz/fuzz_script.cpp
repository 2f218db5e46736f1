// The play-script parser on any bytes: a script either parses or fails with a ScriptError at a
// line of the text; nothing else may escape, and the parsed numbers stay in their ranges.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "automation/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const automation::Script s = automation::parseScript(text, "fuzz.play");
        for (const automation::Command& c : s.commands) {
            if (!std::isfinite(c.number)) std::abort();
            if ((c.op == automation::Op::Frames || c.op == automation::Op::Drag) &&
                (c.number < 0 || c.number > 7 * 24 * 3600 * 60))
                std::abort();
            for (const automation::Point& p : c.points)
                if (!std::isfinite(p.xy.x) || !std::isfinite(p.xy.y) || p.k < 1) std::abort();
        }
    } catch (const automation::ScriptError& e) {
        // The message is whole: no control byte cuts or garbles it.
        for (const char* m = e.what(); *m; ++m)
            if (static_cast<unsigned char>(*m) < 0x20 && *m != '\t') std::abort();
        if (e.line() < 1) std::abort();
    }
    return 0;
}
