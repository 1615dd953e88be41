// The procedural pictures keep their look: each picture's signature (the mean premultiplied colour
// of every cell of a coarse grid) is compared with the one recorded in picture_signatures.txt.
// A change of shape, rim, shadow or gloss moves cells by far more than the tolerance; the
// anti-aliasing of a different rasteriser moves them by a few levels.
//
// After a deliberate change of look, record the signatures again with
//   build/boltfall_tests --gtest_also_run_disabled_tests --gtest_filter='PictureLook.DISABLED_Record'
// and look at the pictures before committing the new file: with BOLTFALL_SHOTS=DIR,
//   build/boltfall_tests --gtest_also_run_disabled_tests --gtest_filter='PictureLook.DISABLED_Write'
// writes each of them there as a PNG.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "boosters/hint_picture.h"
#include "puzzle/board_art.h"
#include "puzzle/level_data.h"
#include "puzzle/plate_palette.h"
#include "screens/ui_kit_art.h"

namespace {

using namespace boltfall;

// The comparing test and the recording test share this path, so a recording overwrites the very
// file that the next comparison reads.
const std::filesystem::path kSignatures = std::filesystem::path(BOLTFALL_SOURCE_DIR) / "tests/screens/picture_signatures.txt";
// An upper bound, not an exact count, because the cell size is a whole number of pixels rounded
// up. A longer side of 100 px gives 5 px cells and 20 of them; 101 px gives 6 px cells and only
// 17.
constexpr int kCellsAlongLongerSide = 20;
// Tolerance, in 8-bit levels of premultiplied red, green, blue and alpha: no cell's mean may move
// by more than kMaxCellDifference, and the mean over the whole picture by more than kMaxMeanDifference.
constexpr int kMaxCellDifference = 12;
// The mean catches a slight drift of the whole picture that no single cell shows: 3 levels
// everywhere pass the cell limit of 12 but fail this one.
constexpr double kMaxMeanDifference = 2.0;

// The cells vector holds rows() * columns() * 4 bytes, and the code that indexes it relies on
// that. The cell size must be at least 1, since both counts divide by it.
struct Signature {
  int width = 0, height = 0, cell = 1;
  std::vector<uint8_t> cells;  // premultiplied RGBA per cell, rows top to bottom
  // Rounds up so that a partial strip at the right edge counts as a column: a width of 50 with 6
  // px cells gives (50 + 5) / 6 = 9 columns, the last one 2 px wide. Rows do the same at the
  // bottom edge.
  int columns() const { return (width + cell - 1) / cell; }
  int rows() const { return (height + cell - 1) / cell; }
};

// Walks the grid cell by cell and averages the pixels under it. The texture is read as tightly
// packed 8-bit RGBA whose colour is not yet multiplied by alpha, because the multiplication
// happens here.
Signature SignatureOf(const rt::Texture& tex) {
  Signature s;
  s.width = tex.width, s.height = tex.height;
  // Rounding up keeps the grid within the limit: a 64 x 64 texture gives (64 + 19) / 20 = 4 px
  // cells, 16 along a side. The lower bound of 1 matters for an empty texture, whose size would
  // otherwise come out as 0 and be divided by.
  s.cell = std::max(1, (std::max(tex.width, tex.height) + kCellsAlongLongerSide - 1) / kCellsAlongLongerSide);
  for (int row = 0; row < s.rows(); ++row)
    for (int col = 0; col < s.columns(); ++col) {
      double sum[4] = {0, 0, 0, 0};
      // Pixels are counted instead of assuming cell * cell, since cells at the right and bottom
      // edges may be cut off.
      int n = 0;
      // The upper bounds clip the last cells to the picture. A cell still holds at least one
      // pixel, because the row and column counts round up from the real size, so the division by n
      // below is defined.
      for (int y = row * s.cell; y < std::min(tex.height, (row + 1) * s.cell); ++y)
        for (int x = col * s.cell; x < std::min(tex.width, (col + 1) * s.cell); ++x) {
          const uint8_t* p = &tex.rgba[(size_t(y) * tex.width + x) * 4];
          // Weighting by alpha keeps the colour stored in fully transparent pixels out of the
          // signature. A pixel (200, 100, 0) with alpha 51 has weight 0.2 and adds 40, 20 and 0.
          const double a = p[3] / 255.0;
          for (int k = 0; k < 3; ++k) sum[k] += p[k] * a;
          // Alpha itself is summed unweighted, so that a change of opacity shows even where the
          // colour is black.
          sum[3] += p[3];
          ++n;
        }
      // A mean of 8-bit values stays within 0 to 255, so the cast loses nothing after rounding.
      // The push order, red, green, blue, alpha and cells row by row, is the order the file and
      // the comparison count on.
      for (double v : sum) s.cells.push_back(uint8_t(std::lround(v / n)));
    }
  return s;
}

// Builds a plate whose size depends on the kind alone, so callers choose only the colour and the
// holes. Changing a number here changes the recorded pictures of that kind.
puzzle::PlateData Plate(puzzle::ShapeKind kind, rt::Color color, std::vector<rt::Vec2> holes) {
  puzzle::PlateData p;
  p.shape.kind = kind;
  p.color = color;
  p.holes = std::move(holes);
  switch (kind) {
    case puzzle::ShapeKind::Capsule: p.shape.length = 2.4f, p.shape.radius = 0.3f; break;
    case puzzle::ShapeKind::Circle: p.shape.radius = 0.7f; break;
    case puzzle::ShapeKind::Polygon: p.shape.points = {{-1, -0.7f}, {1.1f, -0.7f}, {0, 0.9f}}; break;
    // RoundedRect lands here, which makes this the shape behind the palette mark pictures too.
    default: p.shape.width = 1.8f, p.shape.height = 1.0f, p.shape.cornerRadius = 0.15f; break;
  }
  return p;
}

// Without the last argument the outline stays empty and the board is described by its size and
// corner radius alone.
puzzle::BoardData Board(float width, float height, float cornerRadius, std::vector<rt::Vec2> outline = {}) {
  puzzle::BoardData b;
  b.width = width, b.height = height, b.cornerRadius = cornerRadius;
  b.outline = std::move(outline);
  return b;
}

// Only the pattern differs from the default look, so the screw pictures made with it vary in the
// pattern and in no other setting.
SkinLook Look(SkinPattern pattern) {
  SkinLook look = DefaultScrewLook();
  look.pattern = pattern;
  return look;
}

// A level by its path under the source tree, without ".json".
const puzzle::LevelData& Level(const std::string& path) {
  // The cache may hand out references because a std::map does not move its elements when others
  // are added. If loading throws, nothing has been inserted yet, and the next request tries again.
  static std::map<std::string, puzzle::LevelData> levels;
  auto it = levels.find(path);
  if (it == levels.end())
    it = levels.emplace(path, puzzle::LoadLevelFile(std::string(BOLTFALL_SOURCE_DIR) + "/" + path + ".json", path + ".json")).first;
  return it->second;
}

// Returns a part of the cached level, so the reference lives as long as the cache does.
const puzzle::BoardData& OutlinedBoard(const std::string& name) { return Level("tests/screens/outlined_boards/" + name).board; }

// A plate of a palette colour, showing that colour's mark.
puzzle::PlateData MarkedPlate(int paletteIndex) {
  // The index is not checked here; the picture list passes 0 to 8. Only the colour goes into the
  // plate, not the index, so the mark has to follow from the colour value.
  const puzzle::PlateColour& colour = puzzle::PlatePalette()[size_t(paletteIndex)];
  return Plate(puzzle::ShapeKind::RoundedRect, rt::Color::Rgb(colour.rgb), {{-0.5f, 0}, {0.5f, 0}});
}

using Draw = std::function<std::shared_ptr<const rt::Texture>()>;
// Wraps a function that returns a sprite pointer into a Draw. Nothing is drawn until the Draw is
// called, and the shared pointer it returns keeps the pixels alive even if the sprite goes away.
template <class Make>
Draw FromSprite(Make make) {
  return [make] { return make()->texture; };
}

// Every kind of picture and every drawing operation the game uses.
const std::vector<std::pair<std::string, Draw>>& Pictures() {
  // Built once, on first use, and holding functions instead of finished textures. A name is both a
  // key in the signature file and a PNG file name, so it must be unique and free of spaces. The
  // order here is the order of the recorded file.
  static const std::vector<std::pair<std::string, Draw>> pictures = [] {
    // These colours and the two looks below are locals of the initialising lambda. Entries that
    // use them capture by copy, because a reference would dangle once the list is built.
    const rt::Color red = rt::Color::Rgb(0xE2453C), blue = rt::Color::Rgb(0x3A8EE6), green = rt::Color::Rgb(0x5BC25A);
    SkinLook striped = DefaultBoardLook();
    striped.pattern = SkinPattern::STRIPES;
    SkinLook dotted = DefaultBoardLook();
    dotted.pattern = SkinPattern::DOTS;
    return std::vector<std::pair<std::string, Draw>>{
        {"board", FromSprite([] { return BoardSprite(DefaultBoardLook(), Board(3, 4, 0.3f)); })},
        {"board_striped", FromSprite([=] { return BoardSprite(striped, Board(2, 1.5f, 0.2f)); })},
        {"board_dotted", FromSprite([=] { return BoardSprite(dotted, Board(2, 1.5f, 0.2f)); })},
        {"board_glow", FromSprite([] { return BoardGlowSprite(Board(2, 1.5f, 0.2f)); })},
        {"hole", FromSprite([] { return HoleSprite(); })},
        {"plate_hole", FromSprite([] { return PlateHoleSprite(); })},
        {"plate_capsule", FromSprite([=] { return PlateSprite(Plate(puzzle::ShapeKind::Capsule, red, {{-0.9f, 0}, {0.9f, 0}})); })},
        {"plate_rect", FromSprite([=] {
           return PlateSprite(Plate(puzzle::ShapeKind::RoundedRect, blue, {{-0.6f, 0.2f}, {0.6f, 0.2f}, {0, -0.25f}}));
         })},
        {"plate_circle", FromSprite([=] { return PlateSprite(Plate(puzzle::ShapeKind::Circle, green, {{0, 0}})); })},
        {"plate_triangle", FromSprite([=] { return PlateSprite(Plate(puzzle::ShapeKind::Polygon, red, {{0, 0.1f}})); })},
        {"screw_slot", FromSprite([] { return ScrewHeadSprite(DefaultScrewLook()); })},
        {"screw_cross", FromSprite([] { return ScrewHeadSprite(Look(SkinPattern::CROSS)); })},
        {"screw_hex", FromSprite([] { return ScrewHeadSprite(Look(SkinPattern::HEX_SOCKET)); })},
        {"screw_star", FromSprite([] { return ScrewHeadSprite(Look(SkinPattern::STAR)); })},
        {"screw_ring", FromSprite([] { return ScrewHeadSprite(Look(SkinPattern::RING)); })},
        {"screw_shaft", FromSprite([] { return ScrewShaftSprite(); })},
        {"screw_flash", FromSprite([] { return ScrewFlashSprite(); })},
        {"lock", FromSprite([] { return LockSprite(); })},
        {"key", FromSprite([] { return KeySprite(); })},
        {"ads_hole", FromSprite([] { return AdsHoleSprite(); })},
        {"arrow", FromSprite([] { return ArrowSprite(); })},
        {"spark", FromSprite([] { return SparkSprite(); })},
        {"character_body", FromSprite([] { return CharacterBodySprite(); })},
        {"face_sad", FromSprite([] { return CharacterFaceSprite(false); })},
        {"cage", FromSprite([] { return CageSprite(); })},
        {"button", FromSprite([] { return kit::ButtonSprite(kit::ButtonStyle::Primary); })},
        {"round_button", FromSprite([] { return kit::RoundButtonSprite(kit::ButtonStyle::Danger); })},
        {"panel", FromSprite([] { return kit::PanelSprite(); })},
        {"ribbon", FromSprite([] { return kit::RibbonSprite(); })},
        {"glow", FromSprite([] { return kit::GlowSprite(); })},
        {"rays", FromSprite([] { return kit::RaysSprite(); })},
        {"icon_coin", FromSprite([] { return kit::IconSprite(kit::Icon::Coin); })},
        {"icon_ad", FromSprite([] { return kit::IconSprite(kit::Icon::Ad); })},
        {"icon_drill", FromSprite([] { return kit::IconSprite(kit::Icon::Drill); })},
        {"icon_hint", FromSprite([] { return kit::IconSprite(kit::Icon::Hint); })},
        {"icon_settings", FromSprite([] { return kit::IconSprite(kit::Icon::Settings); })},
        {"icon_restart", FromSprite([] { return kit::IconSprite(kit::Icon::Restart); })},
        {"icon_heart_broken", FromSprite([] { return kit::IconSprite(kit::Icon::HeartBroken); })},
        {"icon_star", FromSprite([] { return kit::IconSprite(kit::Icon::Star); })},
        {"icon_gift", FromSprite([] { return kit::IconSprite(kit::Icon::Gift); })},
        {"icon_clock", FromSprite([] { return kit::IconSprite(kit::Icon::Clock); })},
        {"hint_normal_005", [] { return RenderHintPicture(Level("data/levels/normal/005")).ToTexture(); }},
        {"hint_normal_030", [] { return RenderHintPicture(Level("data/levels/normal/030")).ToTexture(); }},
        {"board_arch", FromSprite([] { return BoardSprite(DefaultBoardLook(), OutlinedBoard("arch")); })},
        {"board_hexagon_striped", FromSprite([=] { return BoardSprite(striped, OutlinedBoard("hexagon")); })},
        {"board_glow_cross", FromSprite([] { return BoardGlowSprite(OutlinedBoard("cross")); })},
        {"hint_arch", [] { return RenderHintPicture(Level("tests/screens/outlined_boards/arch")).ToTexture(); }},
        {"plate_mark_stripes", FromSprite([] { return PlateSprite(MarkedPlate(0)); })},
        {"plate_mark_grid", FromSprite([] { return PlateSprite(MarkedPlate(1)); })},
        {"plate_mark_dots", FromSprite([] { return PlateSprite(MarkedPlate(2)); })},
        {"plate_mark_checks", FromSprite([] { return PlateSprite(MarkedPlate(3)); })},
        {"plate_mark_chevrons", FromSprite([] { return PlateSprite(MarkedPlate(4)); })},
        {"plate_mark_rings", FromSprite([] { return PlateSprite(MarkedPlate(5)); })},
        {"plate_mark_waves", FromSprite([] { return PlateSprite(MarkedPlate(6)); })},
        {"plate_mark_diamonds", FromSprite([] { return PlateSprite(MarkedPlate(7)); })},
        {"plate_mark_crosses", FromSprite([] { return PlateSprite(MarkedPlate(8)); })},
    };
  }();
  return pictures;
}

// Writes two lowercase digits per byte with a leading zero, so 10 becomes 0a. That fixed width
// lets the reader cut a row apart without separators. The range must lie inside the vector; it is
// not checked.
std::string Hex(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
  std::string out;
  // Two digits and the terminating zero.
  char buf[3];
  for (size_t i = from; i < from + count; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    out += buf;
  }
  return out;
}

// The file: per picture a line "name width height cell", then one line of hex RGBA per row of cells.
std::map<std::string, Signature> ReadSignatures() {
  // A file that cannot be opened throws instead of giving an empty map, which would look like
  // pictures that were not recorded.
  std::ifstream in(kSignatures);
  if (!in) throw std::runtime_error("cannot read " + kSignatures.string());
  std::map<std::string, Signature> out;
  std::string name;
  while (in >> name) {
    Signature s;
    in >> s.width >> s.height >> s.cell;
    // The header just read decides how many rows follow and how long they are. For 50 x 30 px with
    // 3 px cells that is 10 rows of 17 cells, 136 digits in a row.
    for (int row = 0; row < s.rows(); ++row) {
      std::string line;
      in >> line;
      // A cell takes 8 digits, two for each of four channels. The length must match exactly, so a
      // row that is too long is refused as well.
      if (line.size() != size_t(s.columns()) * 8) throw std::runtime_error(name + ": row " + std::to_string(row) + " is short");
      for (size_t i = 0; i < line.size(); i += 2) s.cells.push_back(uint8_t(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
    // If a name occurs twice, the later entry replaces the earlier one.
    out[name] = std::move(s);
  }
  return out;
}

// Goes from the pictures to the file, so an entry whose picture no longer exists is not reported.
// A missing entry or a changed size ends the test, while cells out of tolerance let the remaining
// pictures be compared.
TEST(PictureLook, EveryPictureMatchesItsRecordedSignature) {
  const std::map<std::string, Signature> recorded = ReadSignatures();
  for (const auto& [name, draw] : Pictures()) {
    SCOPED_TRACE(name);
    auto it = recorded.find(name);
    ASSERT_NE(it, recorded.end()) << "no recorded signature";
    const Signature& want = it->second;
    const Signature got = SignatureOf(*draw());
    // The sizes must match exactly, since the grid is derived from them and cells of different
    // grids do not cover the same area. The equal cell counts keep the loop below inside both
    // vectors.
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    ASSERT_EQ(got.cells.size(), want.cells.size());
    int worst = 0;
    size_t worstCell = 0;
    double total = 0;
    for (size_t i = 0; i < got.cells.size(); ++i) {
      const int d = std::abs(int(got.cells[i]) - int(want.cells[i]));
      total += d;
      // Four values make a cell, so value 86 belongs to cell 21, which in a grid of 20 columns is
      // printed as (1, 1). The strict comparison keeps the first of equally bad cells.
      if (d > worst) worst = d, worstCell = i / 4;
    }
    // Averages over channel values, not cells: 400 cells give 1600 values, so differences adding
    // up to 3200 still pass. Cells that are transparent in both pictures count as zero and pull
    // the mean down.
    const double mean = total / double(got.cells.size());
    EXPECT_LE(worst, kMaxCellDifference) << "cell (" << worstCell % got.columns() << ", " << worstCell / got.columns()
                                         << ") of " << got.cell << " px: " << Hex(got.cells, worstCell * 4, 4)
                                         << " instead of " << Hex(want.cells, worstCell * 4, 4);
    EXPECT_LE(mean, kMaxMeanDifference);
  }
}

// Records the signatures of the current drawing (see the top of the file).
TEST(PictureLook, DISABLED_Record) {
  // Opening the file empties it, so a recording replaces the signatures of the whole list, not
  // just of the pictures that changed.
  std::ofstream out(kSignatures);
  ASSERT_TRUE(out) << kSignatures;
  for (const auto& [name, draw] : Pictures()) {
    const Signature s = SignatureOf(*draw());
    out << name << ' ' << s.width << ' ' << s.height << ' ' << s.cell << '\n';
    // A row starts at row * columns * 4 bytes: with 17 columns, row 3 starts at byte 204 and takes
    // 68 bytes, written as 136 digits.
    for (int row = 0; row < s.rows(); ++row) out << Hex(s.cells, size_t(row) * s.columns() * 4, size_t(s.columns()) * 4) << '\n';
  }
  // Closing flushes the buffered lines, which must be on disk before they are read back.
  out.close();
  // Reading back checks that the file parses, and the count reveals a duplicate name, which would
  // collapse into one map entry.
  EXPECT_EQ(ReadSignatures().size(), Pictures().size());
}

// Writes every picture as a PNG into the folder named by BOLTFALL_SHOTS, to look at them.
TEST(PictureLook, DISABLED_Write) {
  const char* dir = std::getenv("BOLTFALL_SHOTS");
  // An empty value fails like an unset one. The folder has to exist already, as nothing here
  // creates it.
  ASSERT_TRUE(dir && *dir) << "set BOLTFALL_SHOTS to a folder";
  for (const auto& [name, draw] : Pictures()) {
    const std::shared_ptr<const rt::Texture> tex = draw();
    // SDL takes a pointer to writable pixels and the texture is const, so the surface works on a
    // copy.
    std::vector<uint8_t> pixels = tex->rgba;
    // The surface borrows the pixels without copying them, so the vector must outlive it. The
    // pitch of width * 4 means rows without padding, and RGBA32 names the byte order red, green,
    // blue, alpha on any machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), tex->width, tex->height, 32,
                                                              tex->width * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    const std::string path = std::string(dir) + "/" + name + ".png";
    // A failed save is only noted, so the surface is still freed and the remaining pictures are
    // written.
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path << ": " << IMG_GetError();
    // Frees the surface alone; the pixels belong to the vector.
    SDL_FreeSurface(surface);
  }
}

}  // namespace
