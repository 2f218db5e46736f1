/*
 * Both levels end in one writer, which hands the line to the sink or, with none set, prints it to
 * standard error. Debug lines are dropped before the writer while the switch is off.
 */
#include "app/log.h"

#include <cstdio>
#include <utility>

namespace app::log {

namespace {

// Main-thread only, like everything the screens touch.
Sink& sink() {
    static Sink s;
    return s;
}
bool& debugOn() {
    static bool on = false;
    return on;
}

void write(Level level, std::string_view line) {
    if (sink()) {
        sink()(level, line);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "glimmer: %s%.*s\n", level == Level::Debug ? "debug: " : "",
                 static_cast<int>(line.size()), line.data());
}

}  // namespace

void setSink(Sink s) {
    sink() = std::move(s);
}

void setDebugEnabled(bool on) {
    debugOn() = on;
}

bool debugEnabled() {
    return debugOn();
}

void debug(std::string_view line) {
    if (debugOn()) write(Level::Debug, line);
}

void error(std::string_view line) {
    write(Level::Error, line);
}

}  // namespace app::log
