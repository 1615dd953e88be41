/*
 * Feeds level documents to the parser and the folder loader, and checks both the values read and
 * the wording of the errors. Most tests take a fresh valid document from BaseLevel, change one
 * part, turn it into text and hand it to ParseLevel with a source name, which then heads any
 * error. Faults are caught in two stages: ParseLevel throws for those in the data itself, and
 * CheckLevelGeometry, run on the parsed level, for those that depend on how plates hang and fall.
 * The folder tests write numbered files under a temporary root and run LoadLevelList or
 * CountLevelFiles on it.
 */
#include "puzzle/level_data.h"

#include "puzzle/level_geometry.h"
#include "runtime/io/json_read.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// One bar on two screws over two empty holes; valid as it stands.
Json BaseLevel() {
  // The plate at (0, 0.5) with holes at -1.2 and 1.2 lines up with holes 0 and 1, whose screws
  // carry it. The table of broken levels relies on these numbers: four holes, one plate, bar ends
  // at x 1.52 and -1.52 and a top edge at y 0.82. Changing any of them shifts the expected
  // messages. Each call parses a new document, so callers may edit theirs freely.
  return Json::parse(R"({
    "board": {"width": 5.4, "height": 7.2, "cornerRadius": 0.4},
    "holes": [{"x": -1.2, "y": 0.5, "screw": true}, {"x": 1.2, "y": 0.5, "screw": true},
              {"x": -1.2, "y": -1.5}, {"x": 1.2, "y": -1.5}],
    "plates": [{"shape": {"type": "capsule", "length": 3.04, "radius": 0.32}, "x": 0, "y": 0.5,
                "rotation": 0, "layer": 0, "color": "#E85D5D", "holes": [[-1.2, 0], [1.2, 0]]}],
    "numberIron": 1,
    "countingTrigger": {"x": 0, "y": -10, "width": 30, "height": 1},
    "solution": [[0, 2], [1, 0]]
  })");
}

TEST(LevelData, ParsesEveryFieldOfAValidLevel) {
  Json doc = BaseLevel();
  // Lock and key have to be added together, since a lock without a key and a key for an unlocked
  // hole are both rejected.
  doc["holes"][2]["lock"] = true;
  doc["keys"] = Json::parse(R"([{"hole": 2, "x": 2.5, "y": -5, "width": 0.5, "height": 0.6}])");
  doc["superHardTime"] = 90;
  puzzle::LevelData level = puzzle::ParseLevel(doc.dump(), "normal/001.json");
  EXPECT_EQ(level.source, "normal/001.json");
  ASSERT_EQ(level.holes.size(), 4u);
  EXPECT_TRUE(level.holes[0].hasScrew);
  EXPECT_TRUE(level.holes[2].hasLock);
  EXPECT_FALSE(level.holes[3].hasScrew);
  ASSERT_EQ(level.plates.size(), 1u);
  EXPECT_EQ(level.plates[0].shape.kind, puzzle::ShapeKind::Capsule);
  EXPECT_FLOAT_EQ(level.plates[0].shape.length, 3.04f);
  EXPECT_EQ(level.plates[0].color, rt::Color::Rgb(0xE85D5D));
  // The document gives no scale, so this is the default.
  EXPECT_EQ(level.plates[0].scale, rt::Vec2(1, 1));
  ASSERT_EQ(level.keys.size(), 1u);
  EXPECT_EQ(level.keys[0].hole, 2);
  EXPECT_EQ(level.superHardTime, 90);
  EXPECT_EQ(level.numberIron, 1);
  EXPECT_EQ(level.solution, (std::vector<puzzle::MoveData>{{0, 2}, {1, 0}}));
  EXPECT_FALSE(level.isRescue);
}

TEST(LevelData, OutlineShapesTheBoard) {
  Json doc = BaseLevel();
  // A hexagon with its points on the board's edge; every hole lies inside it.
  doc["board"]["outline"] = Json::parse("[[-2.7,-1.8],[0,-3.6],[2.7,-1.8],[2.7,1.8],[0,3.6],[-2.7,1.8]]");
  puzzle::LevelData level = puzzle::ParseLevel(doc.dump(), "normal/001.json");
  ASSERT_EQ(level.board.outline.size(), 6u);
  puzzle::Polygon drawn = puzzle::BoardOutline(level.board);
  EXPECT_GT(drawn.size(), 6u) << "convex corners are rounded";
  EXPECT_GT(puzzle::SignedArea(drawn), 0) << "counter-clockwise";
  // Distances are negative on the board. The centre is 2.7 m from the nearest sides, the upright
  // ones at x -2.7 and 2.7.
  EXPECT_LT(puzzle::BoardDistance(level.board, {0, 0}), -2.f);
  // At x 2.6 the slanted edge is at y 3.6 - 2.6 * 1.8 / 2.7, about 1.87, so a point at y 3.4 is
  // off the hexagon though still within the 5.4 x 7.2 rectangle.
  EXPECT_GT(puzzle::BoardDistance(level.board, {2.6f, 3.4f}), 0.f) << "the cut-off corner is off the board";
  // The sharp tip lies off the rounded one by the fillet's depth, r / sin(half the corner angle) - r.
  float halfAngle = std::atan2(2.7f, 1.8f);
  // The half angle is about 56.3 degrees with sine 0.832, so the tip is off by 0.4 / 0.832 - 0.4,
  // about 0.08 m. The 0.4 is the cornerRadius of the base level.
  EXPECT_NEAR(puzzle::BoardDistance(level.board, {0, 3.6f}), 0.4f / std::sin(halfAngle) - 0.4f, 0.01f);
}

// One way to spoil the base level and the error it must give. Each row should break a single rule,
// because parsing stops at the first error thrown and a second fault could hide the intended one.
struct BrokenCase {
  // Ends up in the test's name, so it must be unique in the table and made of letters and digits.
  const char* name;
  // Edits the document in place, and may replace it altogether, as the last row does with a plain
  // string.
  std::function<void(Json&)> breakIt;
  const char* message;  // the error must contain this, field path included
  bool geometric = false;  // found by the geometric checks, which the game's loader skips
};

class LevelDataBroken : public testing::TestWithParam<BrokenCase> {};

// A row without the geometric flag must already throw in ParseLevel, so merely reaching the line
// after it is a failure. A geometric row is expected to parse and then to throw in
// CheckLevelGeometry.
TEST_P(LevelDataBroken, NamesFileAndField) {
  Json doc = BaseLevel();
  GetParam().breakIt(doc);
  try {
    const puzzle::LevelData level = puzzle::ParseLevel(doc.dump(), "normal/003.json");
    EXPECT_TRUE(GetParam().geometric) << "the loader let a fault through that it must catch";
    puzzle::CheckLevelGeometry(level);
    // FAIL records the failure and returns from the test; it throws nothing, so the handler below
    // does not see it.
    FAIL() << "accepted a broken level";
  } catch (const rt::DataError& e) {
    // Matched as a part of the error, so a row may leave out the path or a tail that carries
    // numbers.
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The rows' numbers follow from the base level. HolesTooClose puts hole 3 at (-1.0, -1.4), about
// 0.22 m from hole 2. HoleOffBoard keeps the centre at x 2.6 inside the half width of 2.7 and
// still fails, so the centre alone being on the board is not enough. CountingTriggerTooHigh raises
// the area to y -2, while the plate hanging on one screw reaches down to y -2.22.
// PlatePastTheOutline cuts the board at x 1.45 under a bar that ends at 1.52, hence 0.07 m.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelDataBroken,
    testing::Values(
        BrokenCase{"MissingBoard", [](Json& d) { d.erase("board"); }, "normal/003.json: missing member \"board\""},
        BrokenCase{"NumberIronDiffers", [](Json& d) { d["numberIron"] = 2; },
                   "normal/003.json.numberIron: numberIron is 2 but the level has 1 plates"},
        BrokenCase{"LayerOutOfRange", [](Json& d) { d["plates"][0]["layer"] = -1; },
                   "normal/003.json.plates[0].layer: value -1 outside 0..9"},
        BrokenCase{"LayerOverTheScrews", [](Json& d) { d["plates"][0]["layer"] = 10; },
                   "normal/003.json.plates[0].layer: value 10 outside 0..9"},
        BrokenCase{"LayerNotWhole", [](Json& d) { d["plates"][0]["layer"] = 1.5; },
                   "normal/003.json.plates[0].layer: expected a whole number"},
        BrokenCase{"UnknownShape", [](Json& d) { d["plates"][0]["shape"]["type"] = "star"; },
                   "normal/003.json.plates[0].shape.type: unknown shape \"star\""},
        BrokenCase{"CrossingPolygon",
                   [](Json& d) { d["plates"][0]["shape"] = Json::parse(R"({"type": "polygon", "points": [[-2,-1],[2,1],[2,-1],[-2,1]]})"); },
                   "normal/003.json.plates[0].shape.points: not a simple polygon: edges"},
        BrokenCase{"CollinearPolygon",
                   [](Json& d) { d["plates"][0]["shape"] = Json::parse(R"({"type": "polygon", "points": [[-2,-1],[0,-1],[2,-1],[0,1]]})"); },
                   "lies on a straight line with its neighbours"},
        BrokenCase{"BadColour", [](Json& d) { d["plates"][0]["color"] = "red"; },
                   "normal/003.json.plates[0].color: expected a colour"},
        BrokenCase{"PlateHoleOutsidePlate", [](Json& d) { d["plates"][0]["holes"][1] = Json::array({1.2, 0.5}); },
                   "normal/003.json.plates[0].holes[1]: the plate hole does not lie inside its plate"},
        BrokenCase{"ScrewThroughSolidPlate", [](Json& d) { d["plates"][0]["holes"].erase(0); },
                   "normal/003.json.plates[0].holes: the screw of hole 0 passes through the plate", true},
        BrokenCase{"HoleOffBoard", [](Json& d) { d["holes"][3]["x"] = 2.6; }, "normal/003.json.holes[3]: the hole does not lie on the board"},
        BrokenCase{"HoleOutsideOutline", [](Json& d) { d["board"]["outline"] = Json::parse("[[-2.7,-1],[2.7,-1],[0,3.6]]"); },
                   "normal/003.json.holes[2]: the hole does not lie on the board"},
        BrokenCase{"OutlinePastTheBoard", [](Json& d) { d["board"]["outline"] = Json::parse("[[-3,-3.6],[2.7,-3.6],[0,3.6]]"); },
                   "normal/003.json.board.outline[0]: the point lies outside the board's 5.40 x 7.20 m"},
        BrokenCase{"CrossingOutline", [](Json& d) { d["board"]["outline"] = Json::parse("[[-2,-2],[2,2],[2,-2],[-2,2]]"); },
                   "normal/003.json.board.outline: not a simple polygon: edges 0 and 2 cross"},
        BrokenCase{"HolesTooClose", [](Json& d) { d["holes"][3]["x"] = -1.0; d["holes"][3]["y"] = -1.4; },
                   "normal/003.json.holes[3]: the hole is closer than 0.50 m to hole 2"},
        BrokenCase{"AdsHoleWithScrew", [](Json& d) { d["holes"][0]["adsHole"] = true; },
                   "normal/003.json.holes[0].adsHole: an ads hole starts empty"},
        BrokenCase{"KeyHoleOutOfRange",
                   [](Json& d) { d["keys"] = Json::parse(R"([{"hole": 9, "x": 2.5, "y": -5, "width": 0.5, "height": 0.6}])"); },
                   "normal/003.json.keys[0].hole: value 9 outside 0..3"},
        BrokenCase{"KeyForUnlockedHole",
                   [](Json& d) { d["keys"] = Json::parse(R"([{"hole": 2, "x": 2.5, "y": -5, "width": 0.5, "height": 0.6}])"); },
                   "normal/003.json.keys[0].hole: hole 2 has no lock"},
        BrokenCase{"LockWithoutKey", [](Json& d) { d["holes"][2]["lock"] = true; }, "normal/003.json.holes[2].lock: no key opens this lock"},
        BrokenCase{"KeyWhereAHangingPlateSwings",
                   [](Json& d) {
                     // The lock is needed so that the key passes the parser and the geometric
                     // check is reached. Hanging from hole 1 at (1.2, 0.5), the bar's lower end
                     // gets to y 0.5 - 1.2 - 1.52 = -2.22, through the key's centre at y -2.
                     d["holes"][2]["lock"] = true;
                     d["keys"] = Json::parse(R"([{"hole": 2, "x": 1.2, "y": -2, "width": 0.5, "height": 0.6}])");
                   },
                   "normal/003.json.keys[0]: plate 0 can reach the area while it still hangs", true},
        BrokenCase{"CountingTriggerTooHigh", [](Json& d) { d["countingTrigger"]["y"] = -2; },
                   "normal/003.json.countingTrigger: plate 0 can reach the area", true},
        BrokenCase{"CountingTriggerTooNarrow", [](Json& d) { d["countingTrigger"]["width"] = 2; },
                   "normal/003.json.countingTrigger: plate 0 can fall beside the area", true},
        BrokenCase{"SingleScrewPlateNotHanging", [](Json& d) { d["holes"][1]["screw"] = false; d["plates"][0]["holes"].erase(1); },
                   "normal/003.json.plates[0].rotation: the plate hangs on one screw", true},
        BrokenCase{"PlatePastTheOutline",
                   [](Json& d) { d["board"]["outline"] = Json::parse("[[-1.45,-3.6],[1.45,-3.6],[1.45,3.6],[-1.45,3.6]]"); },
                   "normal/003.json.plates[0]: the plate starts 0.07 m past the board's outline", true},
        // The bar's corners all lie on the board; its top edge crosses a notch cut from the top.
        BrokenCase{"PlateEdgeAcrossANotch",
                   [](Json& d) {
                     // The notch's floor is at y 0.6 and the bar's top edge at 0.5 + 0.32 = 0.82,
                     // which gives the 0.22 m of the message.
                     d["board"]["outline"] =
                         Json::parse("[[-2.7,-3.6],[2.7,-3.6],[2.7,3.6],[0.6,3.6],[0.6,0.6],[-0.6,0.6],[-0.6,3.6],[-2.7,3.6]]");
                   },
                   "normal/003.json.plates[0]: the plate starts 0.22 m past the board's outline", true},
        BrokenCase{"PlateWithoutScrew", [](Json& d) { d["holes"][0]["screw"] = false; d["holes"][1]["screw"] = false; },
                   "normal/003.json.plates[0]: no screw of the set-up holds the plate", true},
        BrokenCase{"SolutionHoleOutOfRange", [](Json& d) { d["solution"][0][1] = 7; },
                   "normal/003.json.solution[0][1]: value 7 outside 0..3"},
        BrokenCase{"SolutionMoveInPlace", [](Json& d) { d["solution"][0] = Json::array({1, 1}); },
                   "normal/003.json.solution[0]: a move goes to another hole"},
        BrokenCase{"MisspeltMember", [](Json& d) { d["superHardTiem"] = 60; },
                   "normal/003.json: unknown member \"superHardTiem\""},
        BrokenCase{"MisspeltPlateMember", [](Json& d) { d["plates"][0]["rotaton"] = 10; },
                   "normal/003.json.plates[0]: unknown member \"rotaton\""},
        BrokenCase{"NotJson", [](Json& d) { d = "not a level"; }, "normal/003.json: expected an object"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(LevelData, SyntaxErrorNamesTheFile) {
  // The inner handler checks the text and throws the error on, because EXPECT_THROW looks only at
  // the type and needs the exception to leave the block.
  EXPECT_THROW(
      {
        try {
          puzzle::ParseLevel("{\"board\": ", "hard/007.json");
        } catch (const rt::DataError& e) {
          // Searching backwards from position 0 can match only at the very start, so the error
          // must begin with the file name and not just contain it.
          EXPECT_EQ(std::string(e.what()).rfind("hard/007.json: ", 0), 0u) << e.what();
          throw;
        }
      },
      rt::DataError);
}

// Gives each test an empty "normal" folder under a root of its own and removes the whole tree
// afterwards.
class LevelListFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("boltfall_levels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "normal");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // can be loaded at once. The folder must exist already, as opening a stream does not create it.
  void Write(const std::string& name, const Json& doc) { std::ofstream(root / "normal" / name) << doc.dump(); }
  std::filesystem::path root;
};

TEST_F(LevelListFolder, LoadsNumberedFilesInOrder) {
  Json second = BaseLevel();
  // Sets the second level apart from the first, so that a swapped order would show.
  second["plates"][0]["layer"] = 3;
  Write("001.json", BaseLevel());
  Write("002.json", second);
  auto levels = puzzle::LoadLevelList(root.string(), puzzle::LevelList::Normal);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1].source, "normal/002.json");
  EXPECT_EQ(levels[1].plates[0].layer, 3);
}

TEST_F(LevelListFolder, FileAfterAGapIsAnError) {
  // Without the error, level 3 would be dropped silently, since the list ends where the numbering
  // first breaks.
  Write("001.json", BaseLevel());
  Write("003.json", BaseLevel());
  try {
    puzzle::LoadLevelList(root.string(), puzzle::LevelList::Normal);
    FAIL() << "accepted a gap";
  } catch (const rt::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("normal/003.json: normal/002.json is missing, so the list ends at 001.json"),
              std::string::npos)
        << e.what();
  }
}

// Counting reads file names as level numbers: only the names LevelFileName writes count, every
// other .json file past the list's end is named (the first by name), other files are ignored.
TEST_F(LevelListFolder, CountTakesOnlyLevelNamesAndNamesTheFirstStray) {
  // A row expects one of two outcomes: with a null strayError the count must match, otherwise
  // counting must throw and the count is not looked at.
  struct Case {
    const char* name;
    std::vector<std::string> files;
    int count;             // when the list counts
    const char* strayError;  // else: part of the error
  };
  // The name must match exactly, not just its value: "0002.json" and "02.json" both read as 2 but
  // do not fill the place of 002.json. The row with several strays lists them out of order, as a
  // folder may be walked in any order and the error must still name 004.json. 99999999999 is above
  // the largest 32-bit int, 2147483647, and has to be reported as a stray like the rest.
  const Case cases[] = {
      {"three levels and other files", {"001.json", "002.json", "003.json", "notes.txt", "004.json.bak"}, 3, nullptr},
      {"a zero past the padding", {"001.json", "0002.json"}, 0, "normal/0002.json: normal/002.json is missing"},
      {"a level numbered 0", {"000.json", "001.json"}, 0, "normal/000.json: normal/002.json is missing"},
      {"a short name", {"001.json", "02.json"}, 0, "normal/02.json: normal/002.json is missing"},
      {"the smallest stray is named", {"001.json", "zz.json", "005.json", "004.json"}, 0,
       "normal/004.json: normal/002.json is missing, so the list ends at 001.json"},
      {"a number past int", {"001.json", "99999999999.json"}, 0, "normal/99999999999.json: normal/002.json is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the files of the previous row, which would otherwise count in this one.
    std::filesystem::remove_all(root / "normal");
    std::filesystem::create_directories(root / "normal");
    // An empty object is no valid level, so the rows pass only if counting goes by names and
    // leaves the contents unparsed.
    for (const std::string& file : c.files) std::ofstream(root / "normal" / file) << "{}";
    try {
      const int count = puzzle::CountLevelFiles(root.string(), puzzle::LevelList::Normal);
      EXPECT_EQ(c.strayError, nullptr) << "counted " << count;
      EXPECT_EQ(count, c.count);
    } catch (const rt::DataError& e) {
      // Must stop the test here when no error was expected, because the next line would search for
      // a null string.
      ASSERT_NE(c.strayError, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.strayError), std::string::npos) << e.what();
    }
  }
}

TEST_F(LevelListFolder, BrokenFileIsNamedByListAndNumber) {
  // The first file is sound, so the error has to carry the number of the second. It claims 5
  // plates and has 1.
  Json bad = BaseLevel();
  bad["numberIron"] = 5;
  Write("001.json", BaseLevel());
  Write("002.json", bad);
  try {
    puzzle::LoadLevelList(root.string(), puzzle::LevelList::Normal);
    FAIL() << "accepted a broken file";
  } catch (const rt::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("normal/002.json.numberIron"), std::string::npos) << e.what();
  }
}

TEST_F(LevelListFolder, SuperHardLevelNeedsATimeLimit) {
  // SetUp makes only the "normal" folder and Write goes there, so this test creates its folder and
  // file itself. The same document loads in the normal list; what it lacks here is superHardTime.
  std::filesystem::create_directories(root / "superhard");
  std::ofstream(root / "superhard" / "001.json") << BaseLevel().dump();
  EXPECT_THROW(puzzle::LoadLevelList(root.string(), puzzle::LevelList::SuperHard), rt::DataError);
}

}  // namespace
