// Percentiles of logged frame times and the written log.
#include "platform/headless/frame_time_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

TEST(FrameTimeLogTest, PercentileIsTheNearestRankOfTheFrames) {
  FrameTimeLog log;
  EXPECT_EQ(log.Percentile(0.99), 0);
  // 100 frames of 1..100 ms in shuffled order.
  for (int i = 0; i < 100; ++i) log.Add(double((i * 37) % 100 + 1));
  struct Case {
    double fraction, expected;
  };
  for (Case c : {Case{0.5, 50}, {0.99, 99}, {1.0, 100}, {0.0, 1}, {0.991, 100}, {2.0, 100}})
    EXPECT_EQ(log.Percentile(c.fraction), c.expected) << c.fraction;
  // One slow frame among many fast ones shows at the top only.
  FrameTimeLog spiky;
  for (int i = 0; i < 199; ++i) spiky.Add(2);
  spiky.Add(40);
  EXPECT_EQ(spiky.Percentile(0.99), 2);
  EXPECT_EQ(spiky.Percentile(1.0), 40);
}

TEST(FrameTimeLogTest, WritesOneLineAFrameAndFailsOnAnUnwritablePath) {
  FrameTimeLog log;
  log.Add(1.5);
  log.Add(3.25);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "boltfall-frame-times-test.txt";
  ASSERT_TRUE(log.Write(file.string()));
  std::ifstream in(file);
  std::string header, first, second, extra;
  std::getline(in, header);
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(header.rfind("# frames 2,", 0), 0u) << header;
  EXPECT_EQ(first, "0 1.5");
  EXPECT_EQ(second, "1 3.25");
  EXPECT_FALSE(std::getline(in, extra));
  std::filesystem::remove(file);
  EXPECT_FALSE(log.Write("/nonexistent-folder/frames.txt"));
}

}  // namespace
}  // namespace platform
