// Readable, namespace-qualified name of a C++ type ("boltfall::SoundManager").
#pragma once
#include <string>
#include <string_view>

namespace boltfall {

template <class T>
std::string TypeName() {
  std::string_view f = __PRETTY_FUNCTION__;  // "... [with T = boltfall::X; ...]"
  auto start = f.find("T = ") + 4;
  auto end = f.find_first_of(";]", start);
  return std::string(f.substr(start, end - start));
}

}  // namespace boltfall
