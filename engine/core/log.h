#pragma once
// The one log of the program: a line on stderr per message, "<prefix>: <level>: <text>", with
// the prefix handed in by main/ (ProgramNames). Lines below the minimum level are dropped.
// printf-style, so a message is built where it is written and checked by the compiler.

#include <functional>
#include <string>

namespace eng::log {

enum class Level { Debug, Info, Warning, Error };

// Default: Info (debug lines are dropped).
void setMinimumLevel(Level level);
Level minimumLevel();

// Where lines go instead of stderr (null: stderr again). For tests that read the log.
void setSink(std::function<void(Level, const std::string& line)> sink);

void write(Level level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng::log
