/*
 * Checks the tap script parser on text held in memory and on a path that does not exist. Parse
 * hands a string to the parser as a stream under the fixed name taps.txt, so the expected messages
 * carry that name and a line number. Accepted scripts are compared by frame and position, while
 * refused ones must throw std::runtime_error with the listed text.
 */
#include "platform/headless/tap_script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<platform::ScriptedTap> Parse(const std::string& text) {
  std::istringstream in(text);
  return platform::ParseTapScript(in, "taps.txt");
}

TEST(TapScript, ReadsTapsCommentsAndBlankLines) {
  // Frame 12 comes twice on purpose: equal frames are accepted, and only a frame lower than the
  // one before is refused.
  auto taps = Parse("# opening move\n10 270 585\n\n  12\t100.5 200 # lift\n12 1 2\n");
  ASSERT_EQ(taps.size(), 3u);
  EXPECT_EQ(taps[0].frame, 10);
  EXPECT_EQ(taps[0].position, rt::Vec2(270, 585));
  EXPECT_EQ(taps[1].frame, 12);
  EXPECT_EQ(taps[1].position, rt::Vec2(100.5f, 200));
  EXPECT_EQ(taps[2].frame, 12);
}

TEST(TapScript, NamesTheBadLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"1 2 3\n5 6\n", "taps.txt:2: expected \"frame x y\", found 2 fields"},
      {"1 2 3 4\n", "taps.txt:1: expected \"frame x y\", found 4 fields"},
      {"# c\nten 1 2\n", "taps.txt:2: frame \"ten\" is not a whole number of 0 or more"},
      {"-1 1 2\n", "taps.txt:1: frame \"-1\" is not a whole number of 0 or more"},
      {"1.5 1 2\n", "taps.txt:1: frame \"1.5\" is not a whole number"},
      {"99999999999 1 2\n", "taps.txt:1: frame \"99999999999\""},
      {"1 12x 2\n", "taps.txt:1: x \"12x\" is not a number"},
      {"1 2 1e999\n", "taps.txt:1: y \"1e999\" is not a number"},
      {"1 2 nan\n", "taps.txt:1: y \"nan\" is not a number"},
      {"5 1 1\n\n4 1 1\n", "taps.txt:3: frame 4 comes before the previous tap's frame 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // Matched as a substring, so a row may give just the part of the message that matters.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(TapScript, MissingFileIsAClearError) {
  EXPECT_THROW(
      {
        try {
          platform::LoadTapScript("/nonexistent/taps.txt");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "tap file /nonexistent/taps.txt: cannot be read: No such file or directory");
          // Thrown again so that EXPECT_THROW sees it; a swallowed exception would fail the test.
          throw;
        }
      },
      std::runtime_error);
}

}  // namespace
