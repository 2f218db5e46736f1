#pragma once
// Small POSIX file helpers shared by the store and the hosts' album copies.

#include <string>

namespace eng {

// Writes all of `data` to `fd`, retrying short writes and EINTR. False on any failure.
bool writeAll(int fd, const std::string& data);

}  // namespace eng
