/*
 * Runs the option parser on lists of arguments and compares the resulting fields, or the text of
 * the exception it throws. Valid lines cover defaults, number limits and repeated options. Bad
 * lines cover malformed values and options that need or exclude one another. Parsing needs no
 * engine or window, so each case stands alone.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

using platform::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
  auto line = ParseCommandLine({"--headless", "--frames", "120", "--seed", "4294967295", "--data-dir", "/tmp/d",
                                "--screenshot", "s.png", "--taps", "t.txt", "--scene", "Game"});
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.frames, 120);
  // The largest unsigned 32-bit value, which would not fit a signed int.
  EXPECT_EQ(line.seed, 4294967295u);
  EXPECT_EQ(line.dataDir, "/tmp/d");
  EXPECT_EQ(line.screenshotPath, "s.png");
  EXPECT_EQ(line.tapsPath, "t.txt");
  EXPECT_EQ(line.scene, "Game");
  EXPECT_FALSE(line.help);
  // Frames stay unset when not given, so callers can tell that apart from a chosen number, while
  // levels falls back to 1.
  EXPECT_FALSE(ParseCommandLine({}).frames.has_value());
  EXPECT_EQ(ParseCommandLine({}).levels, 1);
  EXPECT_EQ(ParseCommandLine({"--headless", "--level", "normal/001", "--solution", "--levels", "15"}).levels, 15);
  // Repeated --pace and --level values are collected in the order given, even when interleaved,
  // and level keeps the first one. A pace of 0 is valid, unlike 0 frames.
  auto replays = ParseCommandLine({"--headless", "--solution", "--pace", "0", "--level", "normal/002", "--pace", "30",
                                   "--level", "/tmp/levels/hard/004.json"});
  EXPECT_EQ(replays.paces, (std::vector<int>{0, 30}));
  EXPECT_EQ(replays.replayLevels, (std::vector<std::string>{"normal/002", "/tmp/levels/hard/004.json"}));
  EXPECT_EQ(replays.level, "normal/002");
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}

TEST(CommandLine, BadOptionsGiveOneLineErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Messages are compared as beginnings, so some rows give only the first words. Rows about
  // combinations supply the other options they need, leaving the tested rule as the one broken.
  const Case cases[] = {
      {{"--fast"}, "unknown option \"--fast\""},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames needs a whole number of 1 to 2147483647, not \"0\""},
      {{"--frames", "10x"}, "--frames needs a whole number"},
      {{"--frames", "99999999999"}, "--frames needs a whole number"},
      {{"--seed", "-1"}, "--seed needs a whole number of 0 to 4294967295, not \"-1\""},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--taps", "t.txt"}, "--taps needs --headless"},
      {{"--levels", "0"}, "--levels needs a whole number of 1"},
      {{"--headless", "--level", "normal/001", "--levels", "3"}, "--levels needs --solution"},
      {{"--headless", "--level", "normal/001", "--pace", "0"}, "--pace needs --solution"},
      {{"--headless", "--level", "normal/001", "--solution", "--pace", "-1"}, "--pace needs a whole number of 0"},
      {{"--headless", "--level", "normal/001", "--solution", "--levels", "2", "--pace", "0"},
       "--pace and --levels do not go together"},
      {{"--headless", "--level", "normal/001", "--solution", "--pace", "0", "--screenshot", "x.png"},
       "--pace and --screenshot do not go together"},
      {{"--headless", "--level", "normal/001", "--solution", "--pace", "0", "--frame-times", "t.txt"},
       "--pace and --frame-times do not go together"},
      {{"--headless", "--level", "normal/001", "--level", "normal/002", "--solution"}, "--level given twice needs --pace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    try {
      ParseCommandLine(c.args);
      // Reached only when nothing was thrown. It records the failure without stopping, so the
      // remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      std::string what = e.what();
      EXPECT_EQ(what.find('\n'), std::string::npos);
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
    }
  }
}

TEST(CommandLine, HelpNamesEveryOption) {
  std::string help = platform::CommandLineHelp();
  for (const char* option : {"--help", "--headless", "--frames", "--seed", "--data-dir", "--screenshot", "--taps", "--scene", "--levels", "--pace"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
