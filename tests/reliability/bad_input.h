// Bad input shared by the reliability tests: the public JSON parsing corpus, found beside the
// repository (../shared/corpus/json-test-suite), and writing files to load.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace boltfall::reliability {

struct CorpusFile {
  std::string name;  // "n_array_comma_and_number.json"
  std::string text;
  bool mustReject() const { return name.rfind("n_", 0) == 0; }
};

inline std::filesystem::path CorpusDir() {
  return std::filesystem::path(BOLTFALL_SOURCE_DIR).parent_path() / "shared" / "corpus" / "json-test-suite";
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The corpus files in name order; empty when the corpus is not there.
inline std::vector<CorpusFile> CorpusFiles() {
  std::vector<CorpusFile> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusDir(), ec))
    if (entry.path().extension() == ".json") files.push_back({entry.path().filename().string(), ReadBytes(entry.path())});
  std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
  return files;
}

// Skips the calling test with a clear message when the corpus is absent.
#define BOLTFALL_REQUIRE_CORPUS(files) \
  if (!(files).empty()) {                \
  } else                                 \
    GTEST_SKIP() << "JSON parsing corpus not found at " << ::boltfall::reliability::CorpusDir().string() \
               << " (it lives in the shared folder beside the repository)"

// Writes `text` to dir/name (folders made as needed) and returns the path.
inline std::filesystem::path WriteFile(const std::filesystem::path& dir, const std::string& name,
                                       const std::string& text) {
  const std::filesystem::path file = dir / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

}  // namespace boltfall::reliability
