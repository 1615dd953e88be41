/*
 * Runs the engine through the headless driver and checks what comes out: input events, random
 * numbers, a picture file and a saved record. Most tests fill in HeadlessOptions, call
 * RunHeadless() and inspect the engine or its output afterwards. The last one forks a real
 * process, because signals act on whole processes; parent and child share only a pipe and a
 * database file.
 */
#include "platform/headless/headless_driver.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include <filesystem>

#include <SDL_image.h>

#include "platform/sdl/quit_signals.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"

namespace {

// Records the frame and position of every press and release it sees.
class PointerLog : public rt::Component {
 public:
  struct Event {
    int frame;
    bool down;
    rt::Vec2 at;
  };
  std::vector<Event> events;
  void Update() override {
    int frame = engine().time().frameCount;
    // Press and release are tested separately, so both would be logged, press first, if they fell
    // in one frame.
    if (engine().input().GetMouseButtonDown()) events.push_back({frame, true, engine().input().mousePosition()});
    if (engine().input().GetMouseButtonUp()) events.push_back({frame, false, engine().input().mousePosition()});
  }
};

TEST(HeadlessDriver, PlaysTapsOnTheirFramesAndReleasesThemNextFrame) {
  rt::Engine engine;
  auto* log = engine.CreateObject("log")->AddComponent<PointerLog>();
  platform::HeadlessOptions options;
  options.frames = 10;
  options.taps = {{2, {100, 200}}, {5, {50, 60}}};
  ASSERT_TRUE(platform::RunHeadless(engine, options, nullptr));
  EXPECT_EQ(engine.time().frameCount, 10);
  // Time advances by a fixed sixtieth of a second a frame, however long the run really takes.
  EXPECT_NEAR(engine.time().time, 10.0 / 60, 1e-6);
  ASSERT_EQ(log->events.size(), 4u);
  // frameCount during Update of the n-th frame (0-based) is n + 1.
  EXPECT_EQ(log->events[0].frame, 3);
  EXPECT_TRUE(log->events[0].down);
  EXPECT_EQ(log->events[0].at, rt::Vec2(100, 200));
  EXPECT_EQ(log->events[1].frame, 4);
  EXPECT_FALSE(log->events[1].down);
  EXPECT_EQ(log->events[2].frame, 6);
  EXPECT_EQ(log->events[2].at, rt::Vec2(50, 60));
}

TEST(HeadlessDriver, SameSeedGivesTheSameRandomNumbers) {
  // Every draw uses a fresh engine, so equal numbers can only come from the seed. The wide range
  // makes a chance match between seeds 7 and 8 very unlikely.
  auto draw = [](uint32_t seed) {
    rt::Engine engine;
    platform::HeadlessOptions options;
    options.frames = 1;
    options.seed = seed;
    platform::RunHeadless(engine, options, nullptr);
    return engine.services().random->Range(0, 1 << 30);
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

TEST(HeadlessDriver, ScreenshotHoldsTheDrawnShapeInItsColour) {
  rt::Engine engine(60, 120);
  // The process id keeps test runs going on at the same time from overwriting each other's
  // picture.
  auto path = std::filesystem::temp_directory_path() / ("boltfall_headless_screenshot_" + std::to_string(getpid()) + ".png");
  platform::HeadlessOptions options;
  options.frames = 3;
  options.screenshotPath = path.string();
  // A green square whose place depends on the frames run, so the picture must be of the last one.
  auto paint = [](rt::Engine& e, rt::DrawList& list) {
    list.clearColor = rt::Color::Rgb(0x000000);
    // At frame 3 the square spans x 30 to 50. One frame earlier it would span 20 to 40 and cover
    // the point at x 25, which is checked to be black below.
    float x = 10.f * e.time().frameCount;
    rt::Color green = rt::Color::Rgb(0x00FF00);
    list.vertices = {{{x, 10}, {}, green}, {{x + 20, 10}, {}, green}, {{x + 20, 30}, {}, green}, {{x, 30}, {}, green}};
    list.indices = {0, 1, 2, 0, 2, 3};
    rt::DrawCommand mesh;
    mesh.indexCount = 6;
    list.commands = {mesh};
  };
  ASSERT_TRUE(platform::RunHeadless(engine, options, paint));

  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // Converting to a fixed layout of red, green, blue and alpha bytes lets the pixel reader work
  // whatever format the file was loaded in.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  auto pixel = [&](int x, int y) {
    // Rows are stepped by pitch, not width times 4, because a surface may pad its rows.
    const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  EXPECT_EQ(shot->w, 60);
  EXPECT_EQ(shot->h, 120);
  EXPECT_EQ(pixel(40, 20), 0x00FF00FFu) << "square of frame 3 at x 30..50";
  EXPECT_EQ(pixel(25, 20), 0x000000FFu);
  EXPECT_EQ(pixel(40, 50), 0x000000FFu);
  SDL_FreeSurface(shot);
  std::filesystem::remove(path);
}

TEST(HeadlessDriver, UnwritableScreenshotIsReportedAsFailure) {
  rt::Engine engine(20, 20);
  platform::HeadlessOptions options;
  options.frames = 1;
  options.screenshotPath = "/nonexistent-folder/shot.png";
  EXPECT_FALSE(platform::RunHeadless(engine, options, nullptr));
}

}  // namespace

namespace {

// SIGTERM and SIGINT end a headless run of a real process at the next frame, and it quits as the
// player closing the game does: the record is saved.
TEST(HeadlessQuitSignals, TermAndIntStopTheRunAndTheRecordIsSaved) {
  constexpr int32_t kCoins = 777;
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    // mkdtemp() writes the final name over the X characters, so this must be a writable array,
    // made anew for each signal.
    char name[] = "/tmp/boltfall-signal-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string db = std::string(name) + "/prefs.sqlite3";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      // The handlers must be in place before the ready byte is sent; otherwise the signal could
      // arrive early and kill the child by its default action.
      platform::InstallQuitSignals();
      rt::Engine engine;
      engine.services().prefs = std::make_shared<rt::SqlitePreferenceStore>(db);
      auto* dm = engine.CreateObject("DataManager")->AddComponent<boltfall::DataManager>();
      dm->LoadData();
      dm->dataSaved.coin = kCoins;  // earned in this session, not saved yet
      platform::HeadlessOptions run;
      run.frames = INT_MAX;  // only the signal ends it
      if (write(ready[1], "r", 1) != 1) _exit(2);
      // _exit() skips destructors and the exit handlers copied from the test process. The record
      // must therefore be saved before RunHeadless() returns.
      _exit(platform::RunHeadless(engine, run, nullptr) ? 0 : 1);
    }
    // With the parent's copy of the write end closed, a child that dies early makes read() return
    // 0 instead of blocking forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by the signal has not exited normally, so this also proves that the signal
    // was handled.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    {
      // The inner block closes the database before its folder is removed.
      rt::SqlitePreferenceStore store(db);
      EXPECT_EQ(boltfall::ParseStoredText(store.GetString(boltfall::DataManager::DATA_SAVED, ""), 0).coin, kCoins);
    }
    std::filesystem::remove_all(name);
  }
}

}  // namespace
