// Checked access to a list: an index outside it is an error of the data, named with the list and
// the index ("allHints: index 12 of 10"), never a read past the end.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

inline std::string IndexError(std::string_view listName, long long index, size_t size) {
  return std::string(listName) + ": index " + std::to_string(index) + " of " + std::to_string(size);
}

template <class List>
decltype(auto) CheckedAt(List& list, long long index, std::string_view listName) {
  if (index < 0 || size_t(index) >= list.size()) throw std::out_of_range(IndexError(listName, index, list.size()));
  return list[size_t(index)];
}

}  // namespace rt
