// Opening files named from outside (command line, settings, environment) without blocking: a FIFO
// or a device would stall a plain open or read for ever, or feed it without end. Only regular
// files are accepted, and reads stop at a size limit.
#pragma once
#include <cstddef>
#include <string>

namespace rt {

// Opens path with flags (O_RDONLY, O_WRONLY | O_APPEND | O_CREAT, ...) plus O_NONBLOCK and
// O_CLOEXEC, and keeps the descriptor only when it is a regular file; the descriptor is back in
// blocking mode. Returns -1 with *why set ("is a FIFO, not a regular file", "No such file...").
int OpenRegularFile(const std::string& path, int flags, std::string* why);

// The whole content of a regular file of at most maxBytes. Throws DataError naming the path
// ("/dev/zero: is a character device, not a regular file", "...: 5000000 bytes, over the limit of
// 1048576").
std::string ReadRegularFile(const std::string& path, size_t maxBytes);

}  // namespace rt
