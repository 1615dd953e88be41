// The launch check of the shipped data: level lists that are missing or shorter than what the
// catalogue or another list indexes into stop the launch, naming the list.
#include "scenes/shipped_lists_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "catalogue/game_config_file.h"
#include "puzzle/level_data.h"
#include "runtime/core/engine.h"
#include "runtime/io/json_read.h"
#include "runtime/io/memory_prefs.h"
#include "scenes/game_scene.h"
#include "scenes/register_scenes.h"

namespace boltfall {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(BOLTFALL_SOURCE_DIR) / "data";

// A data folder with the shipped catalogue (superHardCards cut or grown to `cards`) and level
// lists of the given lengths; a negative length leaves the folder out. Counting never reads the
// level files, so they hold one shipped level each.
struct Layout {
  int normal = 10, hard = 10, challenge = 3, superHard = 4, cards = 4, totalTarget = 10;
};

void Build(const fs::path& root, const Layout& l) {
  rt::Json catalogue = rt::ReadJsonFile((kShipped / "catalogue.json").string());
  rt::Json& cards = catalogue["superHardCards"];
  while (int(cards.size()) > l.cards) cards.erase(cards.size() - 1);
  while (int(cards.size()) < l.cards) {
    rt::Json card = cards.back();
    card["cardId"] = cards.size();
    cards.push_back(card);
  }
  catalogue["totalTarget"] = l.totalTarget;
  fs::create_directories(root);
  std::ofstream(root / "catalogue.json") << catalogue.dump();
  const std::pair<const char*, int> lists[] = {
      {"normal", l.normal}, {"hard", l.hard}, {"challenge", l.challenge}, {"superhard", l.superHard}};
  for (const auto& [folder, count] : lists) {
    if (count < 0) continue;
    fs::create_directories(root / "levels" / folder);
    for (int i = 0; i < count; ++i)
      fs::copy_file(kShipped / "levels" / "superhard" / "001.json", root / "levels" / folder / puzzle::LevelFileName(i));
  }
}

TEST(ShippedListsCheck, AListTooShortForWhatCanBePlayedStopsTheLaunchNamingIt) {
  struct Case {
    const char* name;
    std::function<void(Layout&)> change;
    const char* mentions;  // null: the data fits
  };
  const Case cases[] = {
      {"every list fits", [](Layout&) {}, nullptr},
      {"more boards than cards", [](Layout& l) { l.superHard = 6; }, nullptr},
      {"twelve cards, eight boards", [](Layout& l) { l.cards = 12, l.superHard = 8; },
       "levels/superhard: 8 boards for the 12 cards of"},
      {"no super-hard folder", [](Layout& l) { l.superHard = -1; }, "levels/superhard: the folder of the superhard levels is missing"},
      {"empty challenge folder", [](Layout& l) { l.challenge = 0; }, "levels/challenge/001.json: no levels in the list"},
      {"no normal folder", [](Layout& l) { l.normal = -1; }, "levels/normal: the folder of the normal levels is missing"},
      {"hard shorter than normal", [](Layout& l) { l.hard = 9; }, "levels/hard: 9 levels, fewer than the 10 levels of"},
      // Levels past the end of the normal list are drawn from it again, so the targets stay reachable.
      {"special targets past the normal list", [](Layout& l) { l.totalTarget = 11; }, nullptr},
  };
  char name[] = "/tmp/boltfall-lists-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = fs::path(name) / c.name;
    Layout layout;
    c.change(layout);
    Build(root, layout);
    std::string error;
    try {
      GameConfig catalogue;
      LoadCatalogueFile(catalogue, (root / "catalogue.json").string());
      CheckShippedLists(root / "levels", catalogue, (root / "catalogue.json").string());
    } catch (const rt::DataError& e) {
      error = e.what();
    }
    if (!c.mentions) {
      EXPECT_EQ(error, "");
      continue;
    }
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  fs::remove_all(name);
}

// The check runs where the first scene of a launch reads the catalogue: the loading screen, or the
// level a level run opens.
TEST(ShippedListsCheck, TheFirstSceneOfALaunchStopsOnAShortList) {
  char name[] = "/tmp/boltfall-launch-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  Layout layout;
  layout.hard = 9;
  Build(name, layout);
  fs::copy(kShipped / "config", fs::path(name) / "config", fs::copy_options::recursive);
  for (const char* level : {"", "normal/001"}) {
    SCOPED_TRACE(*level ? level : "loading screen");
    rt::Engine engine;
    engine.services().prefs = std::make_shared<rt::MemoryPreferenceStore>();
    GameOptions options{name, true};
    options.gameDataDir = name;
    options.level = level;
    const std::string first = RegisterScenes(engine, options);
    std::string error;
    try {
      engine.scenes().LoadScene(first);
    } catch (const rt::DataError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("levels/hard: 9 levels, fewer than the 10 levels of"), std::string::npos) << error;
  }
  fs::remove_all(name);
}

TEST(LevelChoice, TakesAnyNumberALongListCanHave) {
  const struct {
    const char* text;
    int index;  // -1: refused
  } cases[] = {{"normal/001", 0}, {"normal/1", 0}, {"hard/070", 69}, {"normal/1000", 999}, {"challenge/012345", 12344},
               {"normal/000", -1}, {"normal/", -1},   {"normal/1x", -1}, {"normal/1234567", -1}, {"bonus/001", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.index < 0) {
      EXPECT_THROW(ParseLevelChoice(c.text), std::invalid_argument);
      continue;
    }
    EXPECT_EQ(ParseLevelChoice(c.text).index, c.index);
  }
}

}  // namespace
}  // namespace boltfall
