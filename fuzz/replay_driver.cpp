// Runs a fuzz target without libFuzzer (any compiler): every file given (or every file of a folder
// given) as it is, then --mutations N seeded damages of randomly chosen ones. Exits 0 when the
// target survived them all; a fault aborts.
//   record_fuzz [--mutations N] [--seed S] FILE_OR_DIR...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/mutations.h"
#include "fuzz/target.h"

namespace {

constexpr int kDamagesPerMutation = 3;  // damages stacked on one input, at most

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 0;
  unsigned long seed = 1;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--mutations" || arg == "--seed") && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long value = std::strtoul(argv[++i], &end, 10);
      if (*end != '\0') {
        std::fprintf(stderr, "%s: not a number: %s\n", arg.c_str(), argv[i]);
        return 2;
      }
      (arg == "--mutations" ? mutations = long(value) : seed = value);
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(arg)) {
      files.push_back(arg);
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", arg.c_str());
      return 2;
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s [--mutations N] [--seed S] FILE_OR_DIR...\n", argv[0]);
    return 2;
  }
  std::vector<std::string> inputs;
  for (const auto& f : files) {
    inputs.push_back(ReadBytes(f));
    Run(inputs.back());
  }
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  for (long i = 0; i < mutations; ++i) {
    std::string s = inputs[std::uniform_int_distribution<size_t>(0, inputs.size() - 1)(random)];
    const int damages = std::uniform_int_distribution<int>(1, kDamagesPerMutation)(random);
    for (int d = 0; d < damages; ++d) s = fuzz::Mutate(s, random);
    Run(s);
  }
  std::printf("%s: %zu inputs and %ld damaged copies passed\n", argv[0], inputs.size(), mutations);
  return 0;
}
