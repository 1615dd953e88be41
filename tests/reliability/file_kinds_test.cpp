// Every reader of a file named from outside, given what is not a plain file of sensible size: a
// FIFO with no writer, an endless device, a folder, a file past the reader's limit. Each refuses
// at once with a clear error naming the file; none blocks or reads without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/headless/tap_script.h"
#include "puzzle/level_data.h"
#include "sdk/analytics_sdk_file.h"
#include "runtime/io/json_read.h"
#include "runtime/core/log.h"

namespace boltfall::reliability {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kNoBlockSeconds = 20;  // a reader that blocks is killed by the alarm after this

struct Reader {
  const char* name;
  size_t limit;  // bytes; 0 when the reader only writes
  // Returns the error it refused with, or "" when it took the file.
  std::function<std::string(const std::string& path)> use;
};

template <class Error, class Fn>
std::string ErrorOf(Fn fn) {
  try {
    fn();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(FileKinds, EveryReaderRefusesWhatIsNotAPlainFileOfSensibleSize) {
  char name[] = "/tmp/boltfall-kinds-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const fs::path dir = name;
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  const Reader readers[] = {
      {"tap file", platform::kMaxTapFileBytes,
       [](const std::string& p) { return ErrorOf<std::runtime_error>([&] { platform::LoadTapScript(p); }); }},
      {"level file", puzzle::kMaxLevelFileBytes,
       [](const std::string& p) { return ErrorOf<rt::DataError>([&] { puzzle::LoadLevelFile(p); }); }},
      {"settings or catalogue", rt::kMaxJsonFileBytes,
       [](const std::string& p) { return ErrorOf<rt::DataError>([&] { rt::ReadJsonFile(p); }); }},
      {"event log", 0,
       [](const std::string& p) {
         rt::LogCapture log;
         rt::JsonLinesFile file(p);
         if (file.Append("{}")) return std::string();
         const std::vector<rt::LogLine> lines = log.lines();
         return lines.empty() ? std::string("refused without a word") : lines.back().text;
       }},
  };
  struct Kind {
    const char* name;
    std::function<std::string(const Reader&)> make;  // the path to give the reader
    const char* mentions;
  };
  const Kind kinds[] = {
      {"FIFO without a writer", [&](const Reader&) { return fifo; }, "is a FIFO, not a regular file"},
      {"endless device", [](const Reader&) { return std::string("/dev/zero"); }, "is a character device, not a regular file"},
      {"folder", [&](const Reader&) { return dir.string(); }, "a folder"},
      {"past the limit",
       [&](const Reader& r) {
         const std::string path = (dir / (std::string(r.name) + ".big")).string();
         std::ofstream(path) << std::string(r.limit + 1, ' ');
         return path;
       },
       "larger than the limit of"},
  };
  alarm(kNoBlockSeconds);
  for (const Reader& reader : readers) {
    for (const Kind& kind : kinds) {
      if (reader.limit == 0 && std::string(kind.name) == "past the limit") continue;  // appends have no limit
      SCOPED_TRACE(std::string(reader.name) + ", " + kind.name);
      const std::string path = kind.make(reader);
      const std::string error = reader.use(path);
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find(kind.mentions), std::string::npos) << error;
    }
  }
  alarm(0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace boltfall::reliability
