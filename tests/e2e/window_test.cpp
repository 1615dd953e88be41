// The real game in a real window on an X server of its own (Xvfb), with the default video driver,
// clicked through the X server (xdotool): levels 1 and 2 from a fresh data folder, the shop opened
// and closed, Escape to quit, a relaunch; then the record and a picture of the window. The clicks
// come from a headless run of the same game played first: each press is given to the window once
// the window (read from the X server's frame buffer) shows the screen the headless run pressed on.
// Skipped, with the reason, when no X server starts.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/headless/headless_driver.h"
#include "runtime/ui/draw_list_builder.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"
#include "tests/e2e/level_steps.h"
#include "tests/e2e/step_seconds.h"

extern char** environ;

namespace boltfall::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kShowSeconds = 15;     // the window may take this long to show a press's screen
constexpr int kBlock = 30;                 // pixels per side of the blocks the pictures are compared by
constexpr double kBlockDifference = 24;    // a block differs past this mean channel difference, 0..255
constexpr double kMaxDifferingBlocks = 0.1;  // share of blocks that may differ (counters, confetti)
constexpr int kPressReach = 75;  // pixels around a press that must look alike before it is given
constexpr float kPressDelay = 0.4f;  // seconds from looking alike to the press (input gates open late)

// A press of the headless run: when and where, and the picture it was given on.
struct Press {
  float seconds;
  rt::Vec2 at;
  std::string picture;
};

// A child process; killed and reaped with the object unless it ended.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log = "/dev/null") {
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool started() const { return pid_ > 0; }
  // Waits for the end; its exit status, or nothing when it did not end within the seconds.
  std::optional<int> Wait(float seconds) {
    for (auto end = Clock::now() + std::chrono::duration<float>(seconds); Clock::now() < end;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
};

// Runs a command to its end and returns its standard output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

bool OnPath(const char* program) { return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0; }

// The environment of this process for a child on the display: the default video driver.
std::vector<std::string> WindowEnvironment(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("BOLTFALL_ADS=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("BOLTFALL_ADS=preset=never-fill");
  return env;
}

// The share of blocks whose mean colour differs between two same-sized pictures, within the
// square of `reach` pixels around `around` (everywhere when reach is 0).
double DifferingBlocks(SDL_Surface* a, SDL_Surface* b, rt::Vec2 around = {}, int reach = 0) {
  int blocks = 0, differing = 0;
  for (int by = 0; by + kBlock <= a->h; by += kBlock)
    for (int bx = 0; bx + kBlock <= a->w; bx += kBlock) {
      if (reach && (std::abs(bx + kBlock / 2 - around.x) > reach || std::abs(by + kBlock / 2 - around.y) > reach))
        continue;
      double sum[2][3] = {};
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x)
          for (int k = 0; k < 2; ++k) {
            SDL_Surface* s = k ? b : a;
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            for (int c = 0; c < 3; ++c) sum[k][c] += p[c];
          }
      double d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(sum[0][c] - sum[1][c]) / (kBlock * kBlock) / 3;
      ++blocks;
      differing += d > kBlockDifference;
    }
  return blocks ? double(differing) / blocks : 1;
}

// A rectangle of an X frame buffer dump (XWD, 24-bit colour in 32-bit pixels), as RGBA.
SDL_Surface* ReadScreenPart(const std::filesystem::path& file, int x0, int y0, int w, int h) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&](size_t i) {
    const unsigned char* p = bytes.data() + 4 * i;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  constexpr size_t kHeaderWords = 25;
  if (bytes.size() < 4 * kHeaderWords || x0 < 0 || y0 < 0 || w <= 0 || h <= 0) return nullptr;
  const uint32_t headerSize = word(0), width = word(4), height = word(5), lsbFirst = word(7) == 0;
  const uint32_t bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
  const size_t pixels = headerSize + size_t(colours) * 12;
  if (bitsPerPixel != 32 || uint32_t(x0 + w) > width || uint32_t(y0 + h) > height ||
      bytes.size() < pixels + size_t(bytesPerLine) * height)
    return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = bytes.data() + pixels + size_t(y0 + y) * bytesPerLine + size_t(x0 + x) * 4;
      const uint32_t v = lsbFirst ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                  : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16;
      Uint8* q = static_cast<Uint8*>(out->pixels) + y * out->pitch + x * 4;
      q[0] = Uint8(v >> 16), q[1] = Uint8(v >> 8), q[2] = Uint8(v), q[3] = 255;
    }
  return out;
}

SDL_Surface* LoadRgba(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "sanitized frames are too slow for a window that runs in real time; the release build runs it";
#endif
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool installed: no X server to run the window on";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "600x1250x24",
                                 "-nolisten", "tcp", "-fbdir", screenDir_.path().string()},
        WindowEnvironment(""));
    ::close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (::poll(&wait, 1, 10000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!server_->started() || number.empty()) GTEST_SKIP() << "the X server (Xvfb) did not start";
    display_ = ":" + number;
  }

  // Launches the game's window on the data folder; the window's id, or empty when none came.
  std::string Launch(const std::filesystem::path& data) {
    game_ = std::make_unique<ChildProcess>(std::vector<std::string>{BOLTFALL_GAME_BINARY, "--data-dir", data.string()},
                                    WindowEnvironment(display_), (data / "game.log").string());
    return Xdotool("search --sync --onlyvisible --name boltfall | head -n 1");
  }
  // What the X server shows of the window now (its frame buffer file), as RGBA.
  SDL_Surface* WindowPicture(const std::string& window) {
    const std::string geometry = Xdotool("getwindowgeometry --shell " + window);
    auto field = [&](const char* name) {
      const size_t at = geometry.find(std::string(name) + "=");
      return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + std::strlen(name) + 1);
    };
    return ReadScreenPart(screenDir_.path() / "Xvfb_screen0", field("X"), field("Y"), field("WIDTH"), field("HEIGHT"));
  }
  std::string Xdotool(const std::string& args) {
    std::string out = Output("DISPLAY=" + display_ + " timeout 20 xdotool " + args);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }
  void SleepUntil(Clock::time_point t) { std::this_thread::sleep_until(t); }
  // Waits until the window shows what the picture does (the same screen, whatever the drawing),
  // and around a point when reach is given.
  bool ShowsLike(const std::string& window, const std::string& picture, rt::Vec2 around = {}, int reach = 0) {
    SDL_Surface* expected = LoadRgba(picture);
    if (!expected) return false;
    bool alike = false;
    for (auto end = Clock::now() + std::chrono::duration<float>(kShowSeconds); !alike && Clock::now() < end;) {
      if (SDL_Surface* seen = WindowPicture(window)) {
        alike = seen->w == expected->w && seen->h == expected->h &&
                DifferingBlocks(seen, expected) < kMaxDifferingBlocks &&
                (!reach || DifferingBlocks(seen, expected, around, reach) < kMaxDifferingBlocks);
        SDL_FreeSurface(seen);
      }
      if (!alike) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    SDL_FreeSurface(expected);
    if (const char* dir = std::getenv("BOLTFALL_SHOTS"); !alike && dir && *dir)
      if (SDL_Surface* seen = WindowPicture(window)) {
        IMG_SavePNG(seen, (std::string(dir) + "/window_not_like_headless.png").c_str());
        std::filesystem::copy_file(picture, std::string(dir) + "/window_not_like_headless_expected.png",
                                   std::filesystem::copy_options::overwrite_existing);
        SDL_FreeSurface(seen);
      }
    return alike;
  }

  TempDataDir screenDir_;  // the X server's frame buffer file
  std::unique_ptr<ChildProcess> server_, game_;
  std::string display_;
};

TEST_F(WindowTest, TwoLevelsAndTheShopByClicksThenARelaunchKeepsTheRecord) {
  // The headless run that finds where and when to click.
  TempDataDir headlessData, windowData;
  std::vector<Press> presses;
  const std::string endPicture = (headlessData.path() / "end.png").string();
  int levelReached = 0;
  {
    std::unique_ptr<GameSession> s = LaunchWithAds(headlessData.path(), "never-fill");
    s->settleTaps = true;
    s->onTap = [&](float seconds, rt::Vec2 at) {
      const std::string picture = (headlessData.path() / ("press" + std::to_string(presses.size()) + ".png")).string();
      EXPECT_TRUE(platform::SaveScreenshot(s->engine(), rt::BuildDrawList, picture));
      presses.push_back({seconds, at, picture});
    };
    for (int n = 0; n < 2; ++n) {
      ASSERT_TRUE(ReachBoard(*s, kLaunchSeconds)) << "level " << n + 1 << ": no board";
      const puzzle::LevelData& level = NormalLevels()[LevelManager::Ins().indexLevel];
      ASSERT_EQ(s->PlayMoves(StartLevel(*s, level)), LevelOutcome::Won) << "level " << n + 1;
      ClaimAndContinue(*s, false);
    }
    ASSERT_TRUE(ReachBoard(*s, kNextBoardSeconds));
    ASSERT_TRUE(s->Tap({"TopBar", "ShopBtn"})) << "tappable: " << s->TappableButtons();
    ASSERT_TRUE(s->Tap({"PopupShop", "CloseBtn"})) << "tappable: " << s->TappableButtons();
    ASSERT_TRUE(ReachBoard(*s, 3));
    s->Run(1);
    EXPECT_TRUE(platform::SaveScreenshot(s->engine(), rt::BuildDrawList, endPicture));
    levelReached = s->record().level;
  }
  ASSERT_EQ(levelReached, 2);

  // The same presses in the window.
  const std::string window = Launch(windowData.path());
  ASSERT_FALSE(window.empty()) << "the game's window never showed on " << display_;
  const Clock::time_point start = Clock::now();
  for (size_t i = 0; i < presses.size(); ++i) {
    // Never before its game time; then as soon as the window shows what the headless run showed.
    SleepUntil(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(presses[i].seconds)));
    ASSERT_TRUE(ShowsLike(window, presses[i].picture, presses[i].at, kPressReach)) << "press " << i << " of " << presses.size() << " at "
                                                       << presses[i].seconds << " s: the window never showed "
                                                       << presses[i].picture;
    std::this_thread::sleep_for(std::chrono::duration<float>(kPressDelay));
    Xdotool("mousemove --window " + window + " " + std::to_string(int(std::lround(presses[i].at.x))) + " " +
            std::to_string(int(std::lround(presses[i].at.y))) + " click 1");
  }
  ASSERT_TRUE(ShowsLike(window, endPicture)) << "the window never showed the board after the shop";
  if (const char* dir = std::getenv("BOLTFALL_SHOTS"); dir && *dir)
    if (SDL_Surface* end = WindowPicture(window)) {
      IMG_SavePNG(end, (std::string(dir) + "/window_session_end.png").c_str());
      SDL_FreeSurface(end);
    }
  Xdotool("key --window " + window + " Escape");
  EXPECT_EQ(game_->Wait(10), std::optional<int>(0)) << "Escape did not quit the game";

  // The relaunch reads what the window's session saved and shows the third level, as a headless
  // relaunch of the headless run's folder does.
  const std::string headlessShot = (headlessData.path() / "headless.png").string();
  {
    std::unique_ptr<GameSession> s = LaunchWithAds(headlessData.path(), "never-fill");
    ASSERT_TRUE(ReachBoard(*s, kLaunchSeconds));
    s->Run(1);
    ASSERT_TRUE(platform::SaveScreenshot(s->engine(), rt::BuildDrawList, headlessShot));
  }
  const std::string again = Launch(windowData.path());
  ASSERT_FALSE(again.empty()) << "no window after the relaunch";
  const bool alike = ShowsLike(again, headlessShot);
  SDL_Surface* seen = WindowPicture(again);
  Xdotool("key --window " + again + " Escape");
  ASSERT_EQ(game_->Wait(10), std::optional<int>(0)) << "Escape did not quit the relaunched game";
  {
    auto prefs = rt::OpenPreferenceStore(windowData.path().string());
    ASSERT_TRUE(prefs->HasKey(DataManager::DATA_SAVED)) << "the window's session saved no record";
    const PlayerRecord saved = ParseStoredText(prefs->GetString(DataManager::DATA_SAVED), 0);
    EXPECT_EQ(saved.level, levelReached) << "the window's session did not win the two levels";
    EXPECT_GT(saved.coin, 0);
  }
  ASSERT_TRUE(seen) << "no picture of the window in the X server's frame buffer";
  SDL_Surface* expected = LoadRgba(headlessShot);
  ASSERT_TRUE(expected);
  EXPECT_EQ(seen->w, expected->w);
  EXPECT_EQ(seen->h, expected->h);
  EXPECT_TRUE(alike) << "the relaunched window shows another screen than the headless relaunch";
  if (const char* dir = std::getenv("BOLTFALL_SHOTS"); dir && *dir) {
    IMG_SavePNG(seen, (std::string(dir) + "/window_relaunch.png").c_str());
    std::filesystem::copy_file(headlessShot, std::string(dir) + "/window_relaunch_headless.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  SDL_FreeSurface(seen);
  SDL_FreeSurface(expected);
}

}  // namespace
}  // namespace boltfall::e2e
