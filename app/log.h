#pragma once
// The game's one developer log, with levels. Errors always go out; debug lines (a screen's trace
// of what the child did) are off by default and cost nothing but the check while off. Nothing
// here is ever shown to the child.

#include <functional>
#include <string_view>

namespace app::log {

enum class Level { Debug, Error };

// Where lines go: standard error, "glimmer: " first, unless a sink is set (tests set one).
using Sink = std::function<void(Level, std::string_view)>;
void setSink(Sink sink);

void setDebugEnabled(bool on);
bool debugEnabled();

void debug(std::string_view line);
void error(std::string_view line);

}  // namespace app::log
