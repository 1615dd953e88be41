// Test boards drawn in an outline of their own (tests/screens/outlined_boards/): a hexagon smaller
// than its board's box and off its centre, a cross, and an arch with a cut-out in its foot.
#pragma once
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace boltfall::test {

inline const std::vector<std::string>& OutlinedBoardNames() {
  static const std::vector<std::string> names = {"hexagon", "cross", "arch"};
  return names;
}

// The level file's text.
inline std::string OutlinedBoardText(const std::string& name) {
  const std::string path = std::string(BOLTFALL_SOURCE_DIR) + "/tests/screens/outlined_boards/" + name + ".json";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> OutlinedBoardTexts() {
  std::vector<std::string> out;
  for (const std::string& name : OutlinedBoardNames()) out.push_back(OutlinedBoardText(name));
  return out;
}

}  // namespace boltfall::test
