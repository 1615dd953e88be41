// Damaged copies of a text, the way files and stored records get damaged: cut short, single bits
// flipped, bytes dropped, stray bytes inserted, a piece repeated. Seeded, so a failing case can be
// replayed from its seed.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

// Every proper prefix of `text` (what a write cut short leaves), at most `limit` of them evenly
// spread, always including the empty text and the text less its last byte.
inline std::vector<std::string> Truncations(const std::string& text, size_t limit) {
  std::vector<std::string> out;
  if (text.empty() || limit == 0) return out;
  const size_t n = text.size();
  const size_t step = n > limit ? (n + limit - 1) / limit : 1;
  for (size_t len = 0; len < n; len += step) out.push_back(text.substr(0, len));
  if (out.back().size() != n - 1) out.push_back(text.substr(0, n - 1));
  return out;
}

// One random damage of `text`.
inline std::string Mutate(const std::string& text, std::mt19937& random) {
  std::string s = text;
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  static const char kStray[] = "{}[]\",:0-9eE.\\ tfn\x00\x80\xff";
  switch (pick(6)) {
    case 0:  // flip one bit
      if (!s.empty()) s[pick(s.size())] ^= char(1u << pick(8));
      break;
    case 1:  // cut short
      s.resize(s.empty() ? 0 : pick(s.size()));
      break;
    case 2:  // drop a byte
      if (!s.empty()) s.erase(pick(s.size()), 1);
      break;
    case 3:  // insert a byte that means something to JSON
      s.insert(s.begin() + std::ptrdiff_t(pick(s.size() + 1)), kStray[pick(sizeof kStray - 1)]);
      break;
    case 4: {  // repeat a piece
      if (s.empty()) break;
      const size_t at = pick(s.size()), len = 1 + pick(std::min<size_t>(64, s.size() - at));
      s.insert(at, s.substr(at, len));
      break;
    }
    default:  // overwrite a byte with any value
      if (!s.empty()) s[pick(s.size())] = char(pick(256));
      break;
  }
  return s;
}

}  // namespace fuzz
