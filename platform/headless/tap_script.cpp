/*
 * Reads a tap script into a list ordered by frame. LoadTapScript fetches the file's text and
 * ParseTapScript checks it line by line, stopping at the first bad one. Both report failures as
 * std::runtime_error.
 */
#include "platform/headless/tap_script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "runtime/io/json_read.h"
#include "runtime/io/regular_file.h"

namespace platform {

namespace {

// Each field must be a whole token: "12x" or "1e999" are errors, not 12 or infinity.
template <class T>
bool ParseField(const std::string& token, T& out) {
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  if (ec != std::errc() || end != token.data() + token.size()) return false;
  // from_chars also reads "inf" and "nan", which are no screen positions.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

}  // namespace

std::vector<ScriptedTap> ParseTapScript(std::istream& in, const std::string& sourceName) {
  std::vector<ScriptedTap> taps;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Always throws, so the code after a failed check can rely on what was checked.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + why);
    };
    // A comment may follow a tap: "10 5 7 # start" still leaves three fields.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::vector<std::string> tokens;
    for (std::string token; fields >> token;) tokens.push_back(token);
    if (tokens.empty()) continue;
    if (tokens.size() != 3) fail("expected \"frame x y\", found " + std::to_string(tokens.size()) + " fields");
    ScriptedTap tap;
    if (!ParseField(tokens[0], tap.frame) || tap.frame < 0)
      fail("frame \"" + tokens[0] + "\" is not a whole number of 0 or more");
    if (!ParseField(tokens[1], tap.position.x)) fail("x \"" + tokens[1] + "\" is not a number");
    if (!ParseField(tokens[2], tap.position.y)) fail("y \"" + tokens[2] + "\" is not a number");
    // Equal frames are allowed, so several taps can fall on one frame.
    if (!taps.empty() && tap.frame < taps.back().frame)
      fail("frame " + tokens[0] + " comes before the previous tap's frame " + std::to_string(taps.back().frame));
    taps.push_back(tap);
  }
  // getline ends the loop on a read error as well as at the end of input; bad() tells them apart.
  if (in.bad()) throw std::runtime_error(sourceName + ": read error");
  return taps;
}

std::vector<ScriptedTap> LoadTapScript(const std::string& path) {
  std::string text;
  try {
    text = rt::ReadRegularFile(path, kMaxTapFileBytes);
  } catch (const rt::DataError& e) {
    throw std::runtime_error(std::string("tap file ") + e.what());
  }
  std::istringstream in(text);
  // Parsing stays outside the try block, so its messages keep their own path and line number.
  return ParseTapScript(in, path);
}

}  // namespace platform
