/*
 * Exercises URL opening, the offline setting and the logged vibration of the desktop platform. Two
 * of the URL tests pass a launcher that records the argument list instead of starting a program;
 * the third leaves it out, so a real start is attempted. Log lines are read through a LogCapture
 * created before the calls it has to observe.
 */
#include "platform/sdl/desktop_services.h"

#include <gtest/gtest.h>

#include "runtime/core/log.h"

namespace {

TEST(UrlOpener, OpensOnlyHttpAndHttpsUrls) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=x", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/a", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@example.com", false},
      {"ftp://example.com/x", false},
      {"--help", false},
      {"https://", false},
      {"https:///path", false},
      {"http://exa mple.com", false},
      {"https://example.com/\n--new-window", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Made anew for each case, so a refused URL must leave it empty and an accepted one must add
    // exactly one launch.
    std::vector<std::vector<std::string>> launched;
    platform::XdgUrlOpener opener("xdg-open", [&](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
    EXPECT_EQ(opener.Open(c.url), c.opens);
    if (c.opens) {
      ASSERT_EQ(launched.size(), 1u);
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url})) << "the URL must be one argument";
    } else {
      EXPECT_TRUE(launched.empty());
    }
  }
}

TEST(UrlOpener, ShellCharactersStayInsideTheOneArgument) {
  std::vector<std::string> argv;
  platform::XdgUrlOpener opener("xdg-open", [&](const std::vector<std::string>& a) {
    argv = a;
    return true;
  });
  ASSERT_TRUE(opener.Open("https://example.com/?q=$(touch%20x);rm&a=`id`|b"));
  EXPECT_EQ(argv.size(), 2u);
  EXPECT_EQ(argv[1], "https://example.com/?q=$(touch%20x);rm&a=`id`|b");
}

TEST(UrlOpener, ReportsAHandlerThatCannotStart) {
  rt::LogCapture log;
  platform::XdgUrlOpener missing("/nonexistent/boltfall-url-handler");
  EXPECT_FALSE(missing.Open("https://example.com"));
  EXPECT_TRUE(log.Contains("Could not start /nonexistent/boltfall-url-handler"));
  // A command that does exist starts, which shows that the failure above comes from the missing
  // program.
  EXPECT_TRUE(platform::XdgUrlOpener::SpawnDetached({"true"}));
}

TEST(NetworkStatus, OfflineSettingFromTheEnvironment) {
  struct Case {
    const char* value;
    bool offline;
  };
  for (Case c : {Case{"1", true}, Case{"TRUE", true}, Case{"yes", true}, Case{"0", false}, Case{"", false}}) {
    // The last argument lets each round overwrite the value of the round before. The environment
    // belongs to the whole process, so the variable is removed after the loop.
    setenv("BOLTFALL_OFFLINE", c.value, 1);
    EXPECT_EQ(platform::SettingNetworkStatus::OfflineFromEnvironment(), c.offline) << c.value;
  }
  unsetenv("BOLTFALL_OFFLINE");
  EXPECT_FALSE(platform::SettingNetworkStatus::OfflineFromEnvironment());
  // The constructor takes the offline flag, so reachability is its opposite.
  EXPECT_TRUE(platform::SettingNetworkStatus(false).IsReachable());
  EXPECT_FALSE(platform::SettingNetworkStatus(true).IsReachable());
}

TEST(Haptics, DesktopVibrationIsADebugLine) {
  rt::LogCapture log;
  platform::LoggingHaptics haptics;
  haptics.MediumImpact();
  EXPECT_EQ(log.Count("Haptics: medium impact", rt::LogLevel::Debug), 1);
}

}  // namespace
