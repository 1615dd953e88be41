#include "platform/sdl/offscreen_target.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/video.h"
#include "runtime/core/log.h"

namespace {

using platform::OffscreenTarget;

constexpr uint32_t kBackground = 0x204080FF;
constexpr rt::Color kBackgroundColor = rt::Color::Rgb(0x204080);

// Appends an axis-aligned quad in screen pixels as one mesh command.
void AddQuad(rt::DrawList& list, rt::Rect r, rt::Color color, std::shared_ptr<const rt::Texture> texture = nullptr,
             rt::Rect clip = {}) {
  auto first = uint32_t(list.vertices.size());
  list.vertices.push_back({{r.x, r.y}, {0, 0}, color});
  list.vertices.push_back({{r.x + r.w, r.y}, {1, 0}, color});
  list.vertices.push_back({{r.x + r.w, r.y + r.h}, {1, 1}, color});
  list.vertices.push_back({{r.x, r.y + r.h}, {0, 1}, color});
  rt::DrawCommand command;
  command.texture = std::move(texture);
  command.firstIndex = uint32_t(list.indices.size());
  command.indexCount = 6;
  command.clip = clip;
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(first + i);
  list.commands.push_back(command);
}

rt::DrawList Background() {
  rt::DrawList list;
  list.clearColor = kBackgroundColor;
  return list;
}

TEST(OffscreenTarget, DrawsPlainAndTexturedMeshesWithClipping) {
  OffscreenTarget target(100, 200);
  rt::DrawList list = Background();
  AddQuad(list, {10, 10, 30, 20}, rt::Color::Rgb(0xFF0000));
  auto texture = std::make_shared<rt::Texture>(1, 1);
  texture->rgba = {0, 255, 0, 255};
  AddQuad(list, {50, 10, 30, 20}, rt::Color::White(), texture);
  // A quad half outside its clip rectangle: only the inside half shows.
  AddQuad(list, {10, 100, 80, 20}, rt::Color::Rgb(0xFFFF00), nullptr, {10, 100, 40, 20});
  target.Draw(list, 100, 200);

  EXPECT_EQ(target.PixelAt(25, 20), 0xFF0000FFu);
  EXPECT_EQ(target.PixelAt(65, 20), 0x00FF00FFu);
  EXPECT_EQ(target.PixelAt(30, 110), 0xFFFF00FFu);
  EXPECT_EQ(target.PixelAt(70, 110), kBackground) << "drawn outside its clip rectangle";
  EXPECT_EQ(target.PixelAt(5, 5), kBackground);
  EXPECT_EQ(target.PixelAt(45, 20), kBackground) << "gap between the quads";
}

// Where a point of a quad's own frame lands on screen: mirrored along x when asked, then turned by
// quarter turns (clockwise on screen) around `center`.
struct Placement {
  rt::Vec2 center;
  int quarterTurns = 0;
  bool mirrored = false;
  rt::Vec2 operator()(rt::Vec2 local) const {
    if (mirrored) local.x = -local.x;
    for (int i = 0; i < (quarterTurns % 4 + 4) % 4; ++i) local = {-local.y, local.x};
    return center + local;
  }
};

// A sprite-like quad: texture corners (0,0) (1,0) (1,1) (0,1) on the rectangle of half size `half`
// in its own frame, as two triangles sharing the first and third corner.
void AddPlacedQuad(rt::DrawList& list, const Placement& place, rt::Vec2 half, std::shared_ptr<const rt::Texture> texture) {
  auto first = uint32_t(list.vertices.size());
  const rt::Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  const rt::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k) list.vertices.push_back({place(corners[k]), uvs[k], rt::Color::White()});
  rt::DrawCommand command;
  command.texture = std::move(texture);
  command.firstIndex = uint32_t(list.indices.size());
  command.indexCount = 6;
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(first + i);
  list.commands.push_back(command);
}

// What the window's renderer shows, the off-screen one must too: a texture follows its quad at
// every quarter turn, mirrored or not, rather than being copied upright into the quad's box.
TEST(OffscreenTarget, TurnedAndMirroredQuadsShowTheirTextureTurned) {
  // Quarters of 8 x 8 texels: red, green on top; blue, white below.
  const uint32_t texel[2][2] = {{0xFF0000FFu, 0x00FF00FFu}, {0x0000FFFFu, 0xFFFFFFFFu}};  // [row][column]
  auto texture = std::make_shared<rt::Texture>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int k = 0; k < 4; ++k) texture->rgba[size_t(y * 16 + x) * 4 + k] = uint8_t(texel[y / 8][x / 8] >> (24 - 8 * k));
  const rt::Vec2 half{30, 14};  // wide in its own frame
  for (int turns = -1; turns < 4; ++turns)
    for (bool mirrored : {false, true}) {
      const Placement place{{50, 50}, turns, mirrored};
      SCOPED_TRACE(testing::Message() << turns << " quarter turns" << (mirrored ? ", mirrored" : ""));
      OffscreenTarget target(100, 100);
      rt::DrawList list = Background();
      AddPlacedQuad(list, place, half, texture);
      target.Draw(list, 100, 100);
      for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
          const rt::Vec2 at = place({(column - 0.5f) * half.x, (row - 0.5f) * half.y});  // the middle of its quarter
          EXPECT_EQ(target.PixelAt(int(at.x), int(at.y)), texel[row][column]) << "texel row " << row << ", column " << column;
        }
      // Beyond the quad's long side, the background shows.
      const rt::Vec2 beyond = place({0, half.y + 6});
      EXPECT_EQ(target.PixelAt(int(beyond.x), int(beyond.y)), kBackground);
    }
}

TEST(OffscreenTarget, ReuploadsATextureWhenItsVersionChanges) {
  OffscreenTarget target(40, 40);
  auto texture = std::make_shared<rt::Texture>(1, 1);
  texture->rgba = {255, 0, 0, 255};
  rt::DrawList list = Background();
  AddQuad(list, {0, 0, 40, 40}, rt::Color::White(), texture);
  target.Draw(list, 40, 40);
  ASSERT_EQ(target.PixelAt(20, 20), 0xFF0000FFu);

  texture->rgba = {0, 0, 255, 255};
  target.Draw(list, 40, 40);
  EXPECT_EQ(target.PixelAt(20, 20), 0xFF0000FFu) << "same version must come from the cache";
  ++texture->version;
  target.Draw(list, 40, 40);
  EXPECT_EQ(target.PixelAt(20, 20), 0x0000FFFFu);
}

TEST(OffscreenTarget, LetterboxesAScreenOfAnotherShape) {
  // A 100 x 100 screen on a 200 x 100 canvas: scaled 1:1, centred, bars left and right.
  OffscreenTarget target(200, 100);
  rt::DrawList list = Background();
  AddQuad(list, {0, 0, 10, 10}, rt::Color::Rgb(0xFF0000));
  target.Draw(list, 100, 100);
  EXPECT_EQ(target.PixelAt(55, 5), 0xFF0000FFu) << "screen origin lands at x = 50";
  EXPECT_EQ(target.PixelAt(100, 50), kBackground);
  EXPECT_NE(target.PixelAt(20, 50), kBackground) << "bar must not show the clear colour";
  EXPECT_NE(target.PixelAt(180, 50), kBackground);
}

TEST(OffscreenTarget, DrawsTextInItsColourInsideItsBox) {
  struct Case {
    rt::TextAlign align;
    float minCenterX, maxCenterX;  // where the glyphs' mean x must fall
  };
  for (Case c : {Case{rt::TextAlign::Left, 20, 100}, Case{rt::TextAlign::Center, 90, 110},
                 Case{rt::TextAlign::Right, 100, 180}}) {
    OffscreenTarget target(200, 100);
    rt::DrawList list = Background();
    rt::DrawCommand text;
    text.kind = rt::DrawCommand::Kind::Text;
    text.text = "WIN";
    text.box = {20, 20, 160, 60};
    text.fontSize = 40;
    text.align = c.align;
    text.color = rt::Color::Rgb(0xFFFFFF);
    list.commands.push_back(text);
    target.Draw(list, 200, 100);

    int white = 0, outsideBox = 0;
    double sumX = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (target.PixelAt(x, y) == 0xFFFFFFFFu) {
          ++white;
          sumX += x;
          outsideBox += !text.box.Contains({float(x), float(y)});
        }
    SCOPED_TRACE(int(c.align));
    ASSERT_GT(white, 200) << "glyph pixels in the text colour";
    EXPECT_EQ(outsideBox, 0);
    EXPECT_GE(sumX / white, c.minCenterX);
    EXPECT_LE(sumX / white, c.maxCenterX);
  }
}

TEST(OffscreenTarget, OutlinesTextInTheOutlineColour) {
  OffscreenTarget target(200, 100);
  rt::DrawList list = Background();
  rt::DrawCommand text;
  text.kind = rt::DrawCommand::Kind::Text;
  text.text = "OK";
  text.box = {0, 0, 200, 100};
  text.fontSize = 40;
  text.outlineWidth = 3;
  text.outlineColor = rt::Color::Rgb(0xFF0000);
  list.commands.push_back(text);
  target.Draw(list, 200, 100);
  int fill = 0, rim = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      fill += target.PixelAt(x, y) == 0xFFFFFFFFu;
      rim += target.PixelAt(x, y) == 0xFF0000FFu;
    }
  EXPECT_GT(fill, 100);
  EXPECT_GT(rim, 100);
}

TEST(OffscreenTarget, SkipsABadMeshAndKeepsDrawing) {
  OffscreenTarget target(40, 40);
  rt::DrawList list = Background();
  AddQuad(list, {0, 0, 20, 20}, rt::Color::Rgb(0xFF0000));
  list.commands.back().indexCount = 60;  // past the end of the index list
  AddQuad(list, {20, 20, 20, 20}, rt::Color::Rgb(0x00FF00));
  rt::LogCapture log;
  target.Draw(list, 40, 40);
  EXPECT_EQ(target.PixelAt(10, 10), kBackground);
  EXPECT_EQ(target.PixelAt(30, 30), 0x00FF00FFu);
  EXPECT_EQ(log.Count("Draw list mesh skipped", rt::LogLevel::Error), 1);
}

TEST(OffscreenTarget, SavesAPngAndReportsAnUnwritablePath) {
  OffscreenTarget target(8, 8);
  target.Draw(Background(), 8, 8);
  auto path = std::filesystem::temp_directory_path() / ("boltfall_offscreen_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(target.SavePng(path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  std::filesystem::remove(path);
  rt::LogCapture log;
  EXPECT_FALSE(target.SavePng("/nonexistent-folder/shot.png"));
  EXPECT_TRUE(log.Contains("Cannot write screenshot"));
}

// A font setting that cannot be used gives way to the default font with one warning; a FIFO is
// refused at once instead of blocking the first text.
TEST(OffscreenTarget, AFontThatCannotBeUsedFallsBackToTheDefaultWithOneWarning) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("boltfall-font-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo.ttf").string(), notAFont = (dir / "text.ttf").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(notAFont) << "not a font";
  const struct {
    const char* name;
    std::string path;
  } cases[] = {{"missing", "/nonexistent/font.ttf"}, {"FIFO", fifo}, {"not a font", notAFont}, {"a folder", dir.string()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rt::LogCapture log;
    OffscreenTarget target(80, 40, c.path);
    rt::DrawList list = Background();
    AddQuad(list, {0, 30, 10, 10}, rt::Color::Rgb(0xFF0000));
    rt::DrawCommand text;
    text.kind = rt::DrawCommand::Kind::Text;
    text.text = "HHHH";
    text.fontSize = 30;
    text.color = rt::Color::White();
    text.box = {0, 0, 80, 30};
    list.commands.push_back(text);
    target.Draw(list, 80, 40);
    target.Draw(list, 80, 40);
    EXPECT_EQ(target.PixelAt(5, 35), 0xFF0000FFu);
    int lit = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) lit += target.PixelAt(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(lit, 20) << "no text drawn";
    EXPECT_EQ(log.Count("Cannot use the font " + c.path, rt::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("", rt::LogLevel::Error), 0);
  }
  std::filesystem::remove_all(dir);
}

TEST(OffscreenTarget, FontPathFollowsTheSetting) {
  setenv("BOLTFALL_FONT", "/opt/fonts/Other.ttf", 1);
  EXPECT_EQ(platform::DefaultFontPath(), "/opt/fonts/Other.ttf");
  unsetenv("BOLTFALL_FONT");
  EXPECT_EQ(platform::DefaultFontPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}

}  // namespace

// The window's renderer lets go of the pixels of shown-only textures once they are uploaded and
// keeps drawing them from its own copy; other textures keep their pixels.
TEST(DrawListRendererTest, ShownOnlyPixelsGoAfterTheUploadAndTheTextureStillDraws) {
  platform::StartVideo(true);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  {
    platform::DrawListRenderer drawer(renderer, platform::DefaultFontPath(), true);
    auto shown = std::make_shared<rt::Texture>(1, 1);
    shown->rgba = {0, 255, 0, 255};
    shown->shownOnly = true;
    auto kept = std::make_shared<rt::Texture>(1, 1);
    kept->rgba = {255, 0, 0, 255};
    rt::DrawList list = Background();
    AddQuad(list, {0, 0, 20, 20}, rt::Color::White(), shown);
    AddQuad(list, {20, 0, 20, 20}, rt::Color::White(), kept);
    for (int frame = 0; frame < 2; ++frame) {
      drawer.Draw(list, platform::Viewport::Fit(40, 20, 40, 20));
      SDL_RenderPresent(renderer);
      EXPECT_EQ(pixel(10, 10), 0x00FF00FFu) << "frame " << frame;
      EXPECT_EQ(pixel(30, 10), 0xFF0000FFu) << "frame " << frame;
    }
    EXPECT_TRUE(shown->rgba.empty());
    EXPECT_EQ(kept->rgba.size(), 4u);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// A plain quad over the whole screen at full opacity hides what was drawn before it (the renderer
// starts there); one that lets anything through hides nothing it does not cover.
TEST(OffscreenTarget, AFullScreenCoverHidesOnlyWhatItCoversOpaquely) {
  constexpr uint32_t kRed = 0xFF0000FFu, kCover = 0x000000FFu, kGreen = 0x00FF00FFu;
  struct Case {
    const char* name;
    rt::Rect cover, clip;
    float alpha;
    uint32_t underCover, outsideCover;  // at (25, 20) and (25, 180), both under the red quads
  } cases[] = {
      {"opaque, whole screen", {0, 0, 100, 200}, {}, 1, kCover, kCover},
      {"opaque, past the screen", {-10, -10, 120, 220}, {}, 1, kCover, kCover},
      {"see-through", {0, 0, 100, 200}, {}, 0.5f, 0x800000FFu, 0x800000FFu},
      {"opaque, top half only", {0, 0, 100, 100}, {}, 1, kCover, kRed},
      {"opaque, clipped to the top half", {0, 0, 100, 200}, {0, 0, 100, 100}, 1, kCover, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffscreenTarget target(100, 200);
    rt::DrawList list = Background();
    AddQuad(list, {10, 10, 30, 20}, rt::Color::Rgb(0xFF0000));
    AddQuad(list, {10, 170, 30, 20}, rt::Color::Rgb(0xFF0000));
    AddQuad(list, c.cover, rt::Color::Rgb(0x000000, c.alpha), nullptr, c.clip);
    AddQuad(list, {60, 10, 30, 20}, rt::Color::Rgb(0x00FF00));  // drawn after the cover
    target.Draw(list, 100, 200);
    const uint32_t under = target.PixelAt(25, 20), outside = target.PixelAt(25, 180);
    // Blending rounds by a step either way.
    auto near = [](uint32_t a, uint32_t b) {
      for (int shift = 8; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
      return true;
    };
    EXPECT_TRUE(near(under, c.underCover)) << std::hex << under;
    EXPECT_TRUE(near(outside, c.outsideCover)) << std::hex << outside;
    EXPECT_EQ(target.PixelAt(75, 20), kGreen);
  }
}
