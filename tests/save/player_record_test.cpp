/*
 * Pins down the text form of a PlayerRecord: what ToStoredText writes, what ParseStoredText
 * accepts, and how it refuses the rest with an rt::DataError that names the member. The day passed
 * to ParseStoredText only fills day fields the text lacks, so tests with complete texts can pass
 * 0. The last test covers GameConst::DayNumber, which turns a local date and time into the day
 * numbers that such records hold.
 */
#include "save/player_record.h"

#include <gtest/gtest.h>

#include "runtime/io/json_read.h"
#include "save/game_const.h"

namespace boltfall {
namespace {

TEST(PlayerRecordStoredForm, NewRecordIsEveryMemberInOrderWithoutWhiteSpace) {
  // The adjacent literals join into one string without breaks. The comparison is exact, so adding,
  // renaming or moving a stored member means changing this text as well.
  const std::string expected =
      R"({"isNew":true,"timeInstall":7,"timeLastOpen":7,"daysPlayed":1,"totalDays":0,"totalSession":0,)"
      R"("level":0,"indexLevel":0,"coin":0,"boosterDrill":0,"boosterScrew":0,"boosterHint":0,)"
      R"("screwUnlockStatus":[],"bracketUnlockStatus":[],"backUnlockStatus":[],)"
      R"("screwSpecialUnlockStatus":[],"bracketSpecialUnlockStatus":[],"backSpecialUnlockStatus":[],)"
      R"("screwSpecialNotiStatus":[],"bracketSpecialNotiStatus":[],"backSpecialNotiStatus":[],)"
      R"("isScrewSpecial":false,"isBracketSpecial":false,"isBackSpecial":false,)"
      R"("screwCurrent":0,"bracketCurrent":0,"backCurrent":0,"isMusicOn":true,"isSoundOn":true,)"
      R"("isVibrate":true,"cpStartLevel":-1,"cpEndLevel":-1,"timeRetry":0,"isCheatHard":false,)"
      R"("isChallenge":false,"challengeLevel":0,"playedChallengeLevels":[],"challengeLevelShown":0,)"
      R"("isSuperHard":false,"superHardLevel":0,"superHardCardStatus":[],"superHardBest":[],)"
      R"("isSuperHardNoti":false,"currentLevelProgress":0,"currentLevelStage":0,)"
      R"("currentJourneyProgress":0,"currentJourneyStage":0,"isRate":false,"isFirstAOA":false})";
  EXPECT_EQ(ToStoredText(PlayerRecord::New(7)), expected);
}

// Each member gets a value other than the one it would have after parsing an empty object, so a
// member missing from the writer or the reader makes the comparison fail. A new field needs a line
// here to be covered.
TEST(PlayerRecordStoredForm, EveryFieldSurvivesARoundTrip) {
  PlayerRecord r = PlayerRecord::New(100);
  r.isNew = false;
  r.daysPlayed = 9;
  r.totalDays = 20;
  r.totalSession = 55;
  r.level = 41;
  r.indexLevel = 12;
  // The largest 32-bit value, to show that the top of the range is read back and not refused.
  r.coin = 2147483647;
  r.boosterDrill = 3;
  r.boosterScrew = 4;
  r.boosterHint = 5;
  r.screwUnlockStatus = {true, false, true};
  r.bracketUnlockStatus = {false, true};
  r.backUnlockStatus = {true};
  r.screwSpecialUnlockStatus = {0, 1, 2};
  r.bracketSpecialUnlockStatus = {2};
  r.backSpecialUnlockStatus = {1, 1};
  r.screwSpecialNotiStatus = {false, true, false};
  r.bracketSpecialNotiStatus = {false};
  r.backSpecialNotiStatus = {true, true};
  r.isScrewSpecial = r.isBracketSpecial = r.isBackSpecial = true;
  r.screwCurrent = 2;
  r.bracketCurrent = 1;
  r.backCurrent = 3;
  r.isMusicOn = r.isSoundOn = r.isVibrate = false;
  r.cpStartLevel = 41;
  r.cpEndLevel = 40;
  r.timeRetry = 2;
  r.isCheatHard = r.isChallenge = true;
  r.challengeLevel = 6;
  r.playedChallengeLevels = {0, 3, 6};
  r.challengeLevelShown = 40;
  r.isSuperHard = true;
  r.superHardLevel = 2;
  r.superHardCardStatus = {3, 3, 2, 0};
  r.superHardBest = {71, 95, 0, 0};
  r.isSuperHardNoti = true;
  r.currentLevelProgress = 3;
  r.currentLevelStage = 4;
  r.currentJourneyProgress = 5;
  r.currentJourneyStage = -6;
  r.isRate = r.isFirstAOA = true;
  // Parsed with day 0 while the record was made for day 100, so both day fields must come from the
  // text.
  EXPECT_EQ(ParseStoredText(ToStoredText(r), 0), r);
}

TEST(PlayerRecordStoredForm, AbsentMembersKeepInitialValuesAndUnknownOnesAreIgnored) {
  // An older text without isFirstAOA and the day fields, with a member from a newer game.
  const PlayerRecord r = ParseStoredText(
      R"({"isNew":false,"level":7,"futureFeature":{"a":[1,2]},"coin":30,"screwUnlockStatus":[true]})", 12);
  // The initial value is true, so false here can only have come from the text.
  EXPECT_FALSE(r.isNew);
  EXPECT_EQ(r.level, 7);
  EXPECT_EQ(r.coin, 30);
  EXPECT_EQ(r.screwUnlockStatus, std::vector<bool>{true});
  EXPECT_FALSE(r.isFirstAOA);
  EXPECT_EQ(r.cpStartLevel, -1);
  EXPECT_TRUE(r.isMusicOn);
  // Neither day field is in the text, so both take the day passed in, 12.
  EXPECT_EQ(r.timeInstall, 12);
  EXPECT_EQ(r.timeLastOpen, 12);
}

TEST(PlayerRecordStoredForm, TextsFromOtherWritersLoad) {
  // White space, whole numbers written with a fraction or exponent, escaped member names.
  const PlayerRecord r = ParseStoredText("{ \"isNew\" : false ,\n \"coin\" : 12.0, \"level\": 1e2,"
                                         " \"\\u0069ndexLevel\": 3, \"superHardBest\": [ 4 , 5 ] }",
                                         0);
  EXPECT_EQ(r.coin, 12);
  EXPECT_EQ(r.level, 100);
  EXPECT_EQ(r.indexLevel, 3);
  EXPECT_EQ(r.superHardBest, (std::vector<int32_t>{4, 5}));
}

TEST(PlayerRecordStoredForm, UnreadableTextsFailWithTheMemberNamed) {
  struct Case {
    // The second string needs to appear somewhere in the error message, not to equal it.
    std::string text, mentions;
  };
  // Nothing is converted or rounded: 3.99, true, null and "100" are all refused for coin, and
  // -2147483649 is one below the 32-bit minimum. List errors carry the index, so [true,0] fails at
  // [1]. The last two cases put the trouble inside members the record does not know, which shows
  // that ignored members must still be valid and within the depth limit.
  const Case cases[] = {
      {"", "DataSaved"},
      {"{\"coin\":1", "DataSaved"},
      {"[1,2]", "expected an object"},
      {"\"DataSaved\"", "expected an object"},
      {R"({"coin":"100"})", "DataSaved.coin"},
      {R"({"coin":5000000000})", "DataSaved.coin"},
      {R"({"coin":-2147483649})", "DataSaved.coin"},
      {R"({"coin":3.99})", "DataSaved.coin"},
      {R"({"coin":true})", "DataSaved.coin"},
      {R"({"coin":null})", "DataSaved.coin"},
      {R"({"isNew":1})", "DataSaved.isNew"},
      {R"({"screwUnlockStatus":[true,0]})", "DataSaved.screwUnlockStatus[1]"},
      {R"({"superHardBest":[1,"2"]})", "DataSaved.superHardBest[1]"},
      {R"({"superHardBest":{"0":1}})", "DataSaved.superHardBest"},
      {R"({"playedChallengeLevels":[[1]]})", "DataSaved.playedChallengeLevels[0]"},
      {"{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper"},
      {"{\"coin\":1,\"bad\":\"\xff\xfe\"}", "DataSaved"},
  };
  for (const Case& c : cases) {
    // Shortened because one of the texts is over 200000 characters long.
    SCOPED_TRACE(c.text.substr(0, 60));
    try {
      ParseStoredText(c.text, 0);
      // Reached only when the text was accepted. It records the failure without leaving the test,
      // so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const rt::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

// Day 0 begins at midnight on 1 March 2023, and the part of a day is dropped toward zero. Noon on
// 28 February is -0.5 and so also day 0, noon on the 27th is -1.5 and gives -1, and midnight on
// the 27th is exactly -2. The span to 1 March 2024 is 366 because it includes a 29 February.
TEST(GameConstDayNumber, CountsWholeLocalDaysFromTheEpochTowardZero) {
  struct Case {
    rt::LocalDateTime at;
    int day;
  };
  const Case cases[] = {
      {{2023, 3, 1, 0, 0, 0}, 0},     {{2023, 3, 1, 23, 59, 59}, 0}, {{2023, 3, 2, 0, 0, 0}, 1},
      {{2023, 12, 31, 8, 0, 0}, 305}, {{2024, 3, 1, 0, 0, 0}, 366},  {{2023, 2, 28, 12, 0, 0}, 0},
      {{2023, 2, 27, 12, 0, 0}, -1},  {{2023, 2, 27, 0, 0, 0}, -2},  {{2000, 1, 1, 0, 0, 0}, -8460},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.year << "-" << c.at.month << "-" << c.at.day << " " << c.at.hour);
    EXPECT_EQ(GameConst::DayNumber(c.at), c.day);
  }
}

}  // namespace
}  // namespace boltfall
