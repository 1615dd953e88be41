// The event log file keeps every line whole: a line cut off by an earlier run is ended before
// anything is appended, and a line the disk cannot take whole is taken back.
#include "sdk/analytics_sdk_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "tests/sdk/event_log_lines.h"

namespace rt {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(JsonLinesFile, ACutOffLastLineIsEndedBeforeTheFirstAppend) {
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"empty", "", "{\"c\":3}\n"},
      {"whole lines", "{\"a\":1}\n", "{\"a\":1}\n{\"c\":3}\n"},
      {"cut off", "{\"a\":1}\n{\"b\":", "{\"a\":1}\n{\"b\":\n{\"c\":3}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::filesystem::path path = folder.path() / "events.jsonl";
    std::ofstream(path, std::ios::binary) << c.before;
    {
      JsonLinesFile file(path);
      ASSERT_TRUE(file.Append("{\"c\":3}"));
    }
    EXPECT_EQ(Read(path), c.after);
  }
}

TEST(JsonLinesFile, ALineTheDiskCannotTakeWholeIsNotLeftHalfWritten) {
  test::TempFolder folder;
  const std::filesystem::path path = folder.path() / "events.jsonl";
  JsonLinesFile file(path);
  ASSERT_TRUE(file.Append("{\"event\":\"first\"}"));
  const std::string before = Read(path);

  // A file size limit stands in for a full disk: the write stops part-way.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = before.size() + 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const bool written = file.Append("{\"event\":\"too long for the space left\"}");
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);

  EXPECT_FALSE(written);
  EXPECT_EQ(Read(path), before) << "half a line was left";
  // Space again: the next line goes on after the last whole one.
  ASSERT_TRUE(file.Append("{\"event\":\"after\"}"));
  EXPECT_EQ(Read(path), before + "{\"event\":\"after\"}\n");
}

}  // namespace
}  // namespace rt
