// Scripted taps for headless runs: one tap per line, "frame x y" (frame from 0, screen pixels,
// origin top-left), blank lines and "#" comments allowed.
#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "runtime/core/math.h"

namespace platform {

struct ScriptedTap {
  int frame = 0;
  rt::Vec2 position;
};

// Taps in file order, which must not go back in frame. Throws std::runtime_error
// "<source>:<line>: ..." naming the first bad line.
std::vector<ScriptedTap> ParseTapScript(std::istream& in, const std::string& sourceName);
// A tap file's size limit in bytes (about 400,000 taps).
constexpr size_t kMaxTapFileBytes = 8 << 20;

// Reads a tap file, which must be a regular file within the size limit (a FIFO or /dev/zero is
// refused at once); an unreadable file is a std::runtime_error naming it.
std::vector<ScriptedTap> LoadTapScript(const std::string& path);

}  // namespace platform
