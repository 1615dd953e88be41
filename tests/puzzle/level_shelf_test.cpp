// The level lists are counted up front and a level's file is read when the level is played: a
// damaged file does not stop a launch that never plays it, and stops the load that does, naming
// the file and the field.
#include "puzzle/level_shelf.h"

#include <gtest/gtest.h>

#include <fstream>

#include "puzzle/level.h"
#include "runtime/io/json_read.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

// Valid JSON whose plate sits on a layer past the format's limit.
std::string DamagedLevel() {
  return LevelJson("[{\"x\": -1.2, \"y\": 0.5, \"screw\": true}, {\"x\": 1.2, \"y\": 0.5, \"screw\": true}]",
                   {Capsule(0, 0.5, 3.04f, 0, 42, "[[-1.2, 0], [1.2, 0]]")});
}

void ExpectDataError(const std::function<void()>& run, const std::string& named) {
  try {
    run();
    FAIL() << "no error, wanted one naming " << named;
  } catch (const rt::DataError& e) {
    EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
  }
}

using LevelShelfGameTest = BoardFixture;

TEST_F(LevelShelfGameTest, ADamagedLevelNotPlayedLeavesTheLaunchAndTheLevelBeforeIt) {
  Open({TwoScrewLevel(), DamagedLevel()}, 0);
  EXPECT_EQ(manager().levels.size(), 2u);
  ASSERT_TRUE(manager().currentLevel);
  EXPECT_EQ(level().holes.size(), 4u);
}

TEST_F(LevelShelfGameTest, ADamagedLevelFailsItsLoadNamingTheFileAndTheField) {
  ExpectDataError([&] { Open({TwoScrewLevel(), DamagedLevel()}, 1); }, "normal/002.json.plates[0].layer");
}

TEST(LevelShelfTest, ReadsEachLevelOnceWhenFirstAskedAndChecksTheIndex) {
  const std::string good = TwoScrewLevel();
  std::vector<int> reads;
  LevelShelf shelf("levels", puzzle::LevelList::Normal, 3, [&](int index) {
    reads.push_back(index);
    if (index == 2) return puzzle::ParseLevel(DamagedLevel(), "normal/003.json");
    return puzzle::ParseLevel(good, "normal/00" + std::to_string(index + 1) + ".json");
  });
  EXPECT_EQ(shelf.size(), 3u);
  EXPECT_TRUE(reads.empty()) << "nothing is read up front";
  EXPECT_EQ(shelf.Data(1).source, "normal/002.json");
  EXPECT_EQ(&shelf.Data(1), &shelf.Data(1));
  EXPECT_EQ(reads, std::vector<int>{1});

  rt::Engine engine;
  const rt::Ref<Level> made = shelf.Template(engine, 1);
  ASSERT_TRUE(made);
  EXPECT_EQ(shelf.Template(engine, 1), made) << "one template per level";
  EXPECT_EQ(reads, std::vector<int>{1});

  for (int pass = 0; pass < 2; ++pass)  // asked again, a damaged file is read again and fails again
    ExpectDataError([&] { shelf.Data(2); }, "normal/003.json.plates[0].layer");
  EXPECT_EQ(reads, (std::vector<int>{1, 2, 2}));
  for (int index : {3, -1}) {
    try {
      shelf.Data(index);
      FAIL() << index;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), "levels: index " + std::to_string(index) + " of 3");
    }
  }
  EXPECT_THROW(LevelShelf().Data(0), std::out_of_range);
}

TEST(LevelShelfTest, AFolderIsCountedWithoutReadingItsFiles) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("boltfall_shelf_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "normal");
  std::ofstream(root / "normal" / "001.json") << TwoScrewLevel();
  std::ofstream(root / "normal" / "002.json") << "{ not json";
  const LevelShelf shelf = LevelShelf::FromFolder("levels", root.string(), puzzle::LevelList::Normal);
  EXPECT_EQ(shelf.size(), 2u);
  EXPECT_EQ(shelf.Data(0).source, "normal/001.json");
  ExpectDataError([&] { shelf.Data(1); }, "normal/002.json");
  std::filesystem::remove_all(root);
  ExpectDataError([&] { LevelShelf::FromFolder("levels", root.string(), puzzle::LevelList::Normal); }, "normal");
}

}  // namespace
}  // namespace boltfall::test
