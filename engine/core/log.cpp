/*
 * Turns printf-style calls into finished lines for a sink or stderr. The variadic functions only
 * pack their arguments; writeV filters, formats and outputs. One mutex guards the level, the sink
 * and the whole of a write, so messages from several threads come out one at a time.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/core/program_names.h"

namespace eng::log {

namespace {

struct State {
    std::mutex mutex;  // capture writes report from their worker thread
    Level minimum = Level::Info;
    std::function<void(Level, const std::string&)> sink;
};
// Built on first use, so a message logged during static initialisation finds it ready.
State& state() {
    static State s;
    return s;
}

const char* nameOf(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

void writeV(Level level, const char* format, va_list args) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Relies on Level rising in severity: with the minimum at Warning (2), Info (1) returns before
    // any formatting.
    if (level < s.minimum) return;
    // Longer text is cut to 1023 characters; the prefix and level are added afterwards and don't
    // count.
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    const std::string line = programNames().messagePrefix + ": " + nameOf(level) + ": " + text;
    if (s.sink) {
        // The mutex is still held here, so a sink must not log or call the setters.
        s.sink(level, line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

}  // namespace

void setMinimumLevel(Level level) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().minimum = level;
}

Level minimumLevel() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().minimum;
}

// Waits for a write in progress, so the old sink is no longer called once this returns.
void setSink(std::function<void(Level, const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = std::move(sink);
}

void write(Level level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(level, format, args);
    va_end(args);
}

void debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(Level::Debug, format, args);
    va_end(args);
}

void info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(Level::Info, format, args);
    va_end(args);
}

void warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(Level::Warning, format, args);
    va_end(args);
}

void error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(Level::Error, format, args);
    va_end(args);
}

}  // namespace eng::log
