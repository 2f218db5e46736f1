#pragma once
// Where the desktop keeps the child's pictures: the XDG pictures directory (from the environment
// or ~/.config/user-dirs.dirs), else ~/Pictures, with GlimmerFete/ under it.

#include <filesystem>
#include <string>

namespace host {

// `env` looks a variable up (getenv by default; tests pass their own).
using EnvLookup = const char* (*)(const char*);
std::filesystem::path picturesDir(EnvLookup env = nullptr);
std::filesystem::path albumDir(EnvLookup env = nullptr);

// The XDG_PICTURES_DIR line of a user-dirs.dirs file, with $HOME expanded; empty when absent.
std::filesystem::path parseUserDirs(const std::string& text, const std::string& home);

}  // namespace host
