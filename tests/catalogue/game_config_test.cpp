/*
 * Checks the catalogue from its JSON text to its effect on the player's record. A fixture builds
 * an engine with an in-memory preference store, a loaded DataManager and a GameConfig, and the
 * tests share these three. The loading tests read the shipped file, then broken copies of it. The
 * others skip the file, fill GameConfig by hand and watch what it writes to the record: padded
 * card lists, progress towards special targets and the one-time challenge reset. The record must
 * be loaded before GameConfig's methods are called, which SetUp takes care of.
 */
#include "catalogue/game_config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "catalogue/game_config_file.h"
#include "runtime/core/engine.h"
#include "runtime/io/json_read.h"
#include "runtime/io/memory_prefs.h"
#include "save/data_manager.h"

namespace boltfall {
namespace {

// The path starts at the source directory given by the build, so the test does not depend on the
// directory it is run from.
const std::string kCataloguePath = std::string(BOLTFALL_SOURCE_DIR) + "/data/catalogue.json";

// Reads the whole file as text. A file that cannot be opened gives an empty string, not an error,
// so the failure shows up later, in the parser.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class GameConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store goes in before DataManager is created and loads, so the record comes from this
    // empty store.
    engine.services().prefs = prefs;
    data = engine.CreateObject("DataManager")->AddComponent<DataManager>();
    data->LoadData();
    config = engine.CreateObject("GameConfig")->AddComponent<GameConfig>();
  }
  // Returns a reference, so tests write straight into the live record that GameConfig works on.
  DataManager::Data& record() { return data->dataSaved; }

  rt::Engine engine;
  // Held here as well as by the engine's services, so a test can read back stored values and the
  // flush count.
  std::shared_ptr<rt::MemoryPreferenceStore> prefs = std::make_shared<rt::MemoryPreferenceStore>();
  DataManager* data = nullptr;
  GameConfig* config = nullptr;
};

TEST_F(GameConfigTest, ShippedCatalogueLoadsWithEnoughDistinctContent) {
  LoadCatalogueFile(*config, kCataloguePath);
  for (CardType type : {CardType::SCREW, CardType::BRACKET, CardType::BACK}) {
    SCOPED_TRACE(CardTypeName(type));
    // These are lower bounds, so adding cards to the catalogue does not break the test.
    EXPECT_GE(config->CardSeries(type, false).allCardDatas.size(), 12u);
    EXPECT_GE(config->CardSeries(type, true).allCardDatas.size(), 6u);
    // Every look of a kind, normal and special, is its own.
    std::vector<SkinLook> looks;
    // Normal and special looks go into one list, so the pairwise comparison below also catches a
    // special card that copies a normal one.
    for (bool special : {false, true})
      for (const CardData& card : config->CardSeries(type, special).allCardDatas) looks.push_back(card.look);
    for (size_t i = 0; i < looks.size(); ++i)
      for (size_t j = i + 1; j < looks.size(); ++j) EXPECT_FALSE(looks[i] == looks[j]) << "looks " << i << " and " << j;
  }
  EXPECT_GE(config->superHardScript.allSuperHardCards.size(), 10u);
  // Skins sit in lists of their own beside the cards, one for each card, so the lengths must
  // match.
  EXPECT_EQ(config->backNormalSkins.size(), config->backCardData.allCardDatas.size());
  EXPECT_EQ(config->backHoleSpecialSkins.size(), config->backSpecialCardData.allCardDatas.size());
  EXPECT_EQ(config->bracketSpecialSkins.size(), config->bracketSpecialCardData.allCardDatas.size());
  // Special targets pay out along the first hundred levels.
  EXPECT_GE(config->specialTargets.size(), 5u);
  EXPECT_LE(config->totalTarget, 100);
  // At least one special card unit for each target, so no target is left without its card.
  EXPECT_GE(config->specialCardUnits.size(), config->specialTargets.size());
  EXPECT_EQ(config->CardSeries(CardType::SCREW, false).allCardDatas[0].cardPurchaseType, CardPurchaseType::FREE);
}

// Each case breaks one thing in the shipped catalogue and expects a DataError whose text leads to
// the broken spot.
TEST_F(GameConfigTest, BadCatalogueFailsNamingFileFieldAndIndex) {
  const rt::Json good = rt::ParseJson(ReadFile(kCataloguePath), "catalogue");
  struct Case {
    const char* pointer;
    rt::Json value;
    const char* mentions;
  };
  // The pointer names the place to overwrite. Where the last member does not exist, as with
  // /totalTarget2, the assignment creates it, which is how the unknown-member cases are made. The
  // last text is only a part of the message, so it may leave out the file name.
  const Case cases[] = {
      {"/series/screw/3/price", -5, "cat.json.series.screw[3].price"},
      {"/series/screw/1/price", 0, "series.screw[1]: a COIN card needs a price"},
      {"/series/bracket/2/cardId", 5, "series.bracket[2].cardId: cardId 5 at position 2"},
      {"/series/back/4/look/pattern", "zigzag", "series.back[4].look.pattern: unknown pattern"},
      {"/series/screw/0/look/pattern", "wood", "series.screw[0].look.pattern: \"wood\" is a surface"},
      {"/series/bracket/0/look/pattern", "slot", "is a screw-head mark"},
      {"/series/backSpecial/1/look/base", "#12345", "series.backSpecial[1].look.base: expected a colour"},
      {"/series/screw/2/cardColor", "#GG0000", "not a hexadecimal colour"},
      {"/series/screw/2/cardPurchaseType", "GIFT", "series.screw[2].cardPurchaseType: unknown purchase type"},
      {"/series/bracketSpecial", rt::Json::array(), "series.bracketSpecial: a series needs at least one card"},
      {"/specialTargets", rt::Json::array(), "specialTargets: needs at least one target"},
      {"/specialTargets/2", 0, "specialTargets[2]: value 0 outside 1.."},
      {"/specialTargets", rt::Json::array({5, 5}), "fewer than totalTarget"},
      {"/specialCardUnits/1/cardId", 99, "specialCardUnits[1].cardId: value 99 outside"},
      {"/specialCardUnits/0/cardType", "HOLE", "unknown card type"},
      {"/superHardCards/4/levelUnlock", "ten", "superHardCards[4].levelUnlock: expected a whole number"},
      {"/totalTarget", 1e12, "totalTarget"},
      // Misspelt or foreign members are refused, as in level files.
      {"/totalTarget2", 90, "cat.json: unknown member \"totalTarget2\""},
      {"/series/screw/2/prize", 10, "series.screw[2]: unknown member \"prize\""},
      {"/series/screwSpecial/0/cardPurchaseType", "COIN", "series.screwSpecial[0]: unknown member \"cardPurchaseType\""},
      {"/series/bracket/1/holeLook", rt::Json::object(), "series.bracket[1]: unknown member \"holeLook\""},
      {"/series/back/0/look/colour", "#FFFFFF", "series.back[0].look: unknown member \"colour\""},
      {"/series/hole", rt::Json::array(), "series: unknown member \"hole\""},
      {"/specialCardUnits/0/count", 2, "specialCardUnits[0]: unknown member \"count\""},
      {"/superHardCards/3/time", 60, "superHardCards[3]: unknown member \"time\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // A fresh copy for each case, so an earlier fault cannot be the one reported.
    rt::Json bad = good;
    bad[rt::Json::json_pointer(c.pointer)] = c.value;
    try {
      LoadCatalogueText(*config, bad.dump(), "cat.json");
      ADD_FAILURE() << "accepted";
    } catch (const rt::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  // Overwriting cannot make a member go missing, so this case erases one by hand.
  rt::Json noHole = good;
  noHole["series"]["back"][7].erase("holeLook");
  EXPECT_THROW(
      try { LoadCatalogueText(*config, noHole.dump(), "cat.json"); } catch (const rt::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("series.back[7]: missing member \"holeLook\""), std::string::npos)
            << e.what();
        // Thrown on so that EXPECT_THROW still sees the DataError after its text has been checked.
        throw;
      },
      rt::DataError);
}

// A catalogue of the given sizes (cards carry only their ids here).
void SetSizes(GameConfig& c, size_t normal, size_t special, size_t superHard) {
  for (CardScriptable* s : {&c.screwCardData, &c.bracketCardData, &c.backCardData}) s->allCardDatas.resize(normal);
  for (CardScriptable* s : {&c.screwSpecialCardData, &c.bracketSpecialCardData, &c.backSpecialCardData})
    s->allCardDatas.resize(special);
  c.superHardScript.allSuperHardCards.resize(superHard);
}

// Padding adds locked entries at the end and leaves the existing ones as they were, so progress
// survives a catalogue that has grown or shrunk.
TEST_F(GameConfigTest, SetupPadsPerCardListsToTheCatalogueAndNeverShortens) {
  // A record from before cards were added: 2 normal screw cards, 1 special screw card with its
  // badge missing, a bracket special list longer than the catalogue.
  record().screwUnlockStatus = {true, true};
  record().screwSpecialUnlockStatus = {2};
  record().screwSpecialNotiStatus = {};
  record().bracketSpecialUnlockStatus = {1, 1, 1, 1, 1};
  record().bracketSpecialNotiStatus = {true, true, true, true, true};
  record().superHardCardStatus = {3};
  record().superHardBest = {40, 50, 60, 70, 80};
  // Four normal cards, three special cards for each kind and four super-hard cards, set against
  // the shorter and longer lists above.
  SetSizes(*config, 4, 3, 4);
  config->SetupShopConfig();
  config->SetupSuperHardConfig();

  EXPECT_EQ(record().screwUnlockStatus, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(record().backUnlockStatus, (std::vector<bool>(4, false)));
  EXPECT_EQ(record().screwSpecialUnlockStatus, (std::vector<int32_t>{2, 0, 0}));
  // Badges grow by the same count as the statuses: two new cards, two new flags.
  EXPECT_EQ(record().screwSpecialNotiStatus, (std::vector<bool>{false, false}));
  // Five entries against three cards: the surplus stays.
  EXPECT_EQ(record().bracketSpecialUnlockStatus.size(), 5u);
  EXPECT_EQ(record().bracketSpecialNotiStatus.size(), 5u);
  EXPECT_EQ(record().backSpecialUnlockStatus, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(record().backSpecialNotiStatus, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(record().superHardCardStatus, (std::vector<int32_t>{3, 0, 0, 0}));
  // Five best values against four cards are kept too, while the status list beside them grows from
  // one to four.
  EXPECT_EQ(record().superHardBest, (std::vector<int32_t>{40, 50, 60, 70, 80}));

  // A second set-up changes nothing.
  const DataManager::Data before = record();
  config->SetupShopConfig();
  config->SetupSuperHardConfig();
  EXPECT_EQ(record(), before);
}

// Targets are segment lengths laid end to end, and the result is segment index, its length and the
// position in it counted from 1. With {5, 10}, level 4 is the fifth step of segment 0, level 5 is
// the first step of segment 1, and level 14 is its tenth, since 14 - 5 + 1 = 10. Beyond the last
// segment the result stays at its end, as level 500 shows; the largest 32-bit level checks that
// this holds without overflow.
TEST_F(GameConfigTest, SpecialProgressIsSegmentLengthAndPositionOfTheNextLevel) {
  struct Case {
    std::vector<int32_t> targets;
    int32_t level;
    std::tuple<int32_t, int32_t, int32_t> expected;
  };
  const Case cases[] = {
      {{5, 10}, 0, {0, 5, 1}},  {{5, 10}, 4, {0, 5, 5}},   {{5, 10}, 5, {1, 10, 1}},
      {{5, 10}, 14, {1, 10, 10}}, {{5, 10}, 500, {1, 10, 10}}, {{3, 4}, 2, {0, 3, 3}},
      {{3, 4}, 3, {1, 4, 1}},   {{3, 4}, 6, {1, 4, 4}},    {{3, 4}, 100, {1, 4, 4}},
      {{7}, 2147483647, {0, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " of " << c.targets.size() << " targets");
    config->specialTargets = c.targets;
    record().level = c.level;
    EXPECT_EQ(config->GetCurrentSpecialProgress(), c.expected);
    // The same three values must also land in the fields, so the returned tuple and the stored
    // state cannot drift apart.
    config->UpdateSpecialTargetData();
    EXPECT_EQ(std::make_tuple(config->currentTargetIndex, config->currentTarget, config->currentTargetProgress),
              c.expected);
  }
  // With no targets there is no segment to report, so the call throws.
  config->specialTargets.clear();
  EXPECT_THROW(config->GetCurrentSpecialProgress(), std::logic_error);
}

TEST_F(GameConfigTest, ChallengeResetRunsOnTheFirstStartOnly) {
  // Puts challenge progress in the record, used before both resets so that the second has
  // something it could wipe.
  auto played = [&] {
    record().challengeLevel = 4;
    record().challengeLevelShown = 20;
    record().playedChallengeLevels = {0, 1, 2, 3};
  };
  played();
  config->ResetChallengeLevel();
  EXPECT_EQ(record().challengeLevel, 0);
  EXPECT_EQ(record().challengeLevelShown, 0);
  EXPECT_TRUE(record().playedChallengeLevels.empty());
  // The mark that the reset has run is kept in the preference store under its own key, not in the
  // record.
  EXPECT_EQ(prefs->GetInt(GameConfig::RESET_CHALLENGE, 0), 1);

  played();
  // The mark is now 1, so this call must leave the new progress alone.
  config->ResetChallengeLevel();
  EXPECT_EQ(record().challengeLevel, 4);
  EXPECT_EQ(record().playedChallengeLevels.size(), 4u);

  // The mark reaches the disk together with the record.
  data->SaveData();
  // One flush in the whole test: the resets do not flush by themselves, and the save writes mark
  // and record in one go.
  EXPECT_EQ(prefs->flushCount, 1);
}

}  // namespace
}  // namespace boltfall
