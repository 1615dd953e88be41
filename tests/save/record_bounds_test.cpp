/*
 * Checks how a saved record is brought within the lengths of the lists it indexes, and how a
 * counter is kept inside int32. The main test runs a table: each case damages a new record, states
 * the wanted result as an edit of that damaged record, and gives the number of changes to be
 * reported. The other two tests cover bounds left at their defaults and sums that would overflow.
 */
#include "save/record_bounds.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace boltfall {
namespace {

// 70 normal, 8 challenge and 8 super-hard levels; 12 normal and 6 special skins per series.
constexpr RecordBounds kShipped{70, 8, 8, 12, 12, 12, 6, 6, 6};

TEST(RecordBounds, ValuesPastTheListsAreBroughtIntoRangeAsAPlayerWouldExpect) {
  struct Case {
    const char* name;
    std::function<void(PlayerRecord&)> damage;
    std::function<void(PlayerRecord&)> expect;  // applied to the damaged record: what fitting gives
    // Size of the returned list, which counts corrections and not fields: resetting a special skin
    // alters both flag and index yet counts as 1, and so does dropping 9, -2 and 8 from the played
    // challenges together.
    size_t changes;
  };
  // The rule differs by field. The level index and super-hard level stop at the nearest end (70
  // gives 69, 11 gives 7), the challenge level wraps (999 % 8 is 7, and -1 also gives 7), and a
  // bad skin falls back to normal skin 0. The level itself has only a lower limit, so 500 stays.
  const Case cases[] = {
      {"in range", [](PlayerRecord& r) { r.indexLevel = 69, r.screwCurrent = 11, r.challengeLevel = 7; }, [](PlayerRecord&) {}, 0},
      {"level index at the end of a shorter list", [](PlayerRecord& r) { r.level = r.indexLevel = 70; },
       [](PlayerRecord& r) { r.indexLevel = 69; }, 1},
      {"level index far past", [](PlayerRecord& r) { r.indexLevel = INT_MAX; }, [](PlayerRecord& r) { r.indexLevel = 69; }, 1},
      {"negative level index", [](PlayerRecord& r) { r.indexLevel = -3; }, [](PlayerRecord& r) { r.indexLevel = 0; }, 1},
      {"negative level", [](PlayerRecord& r) { r.level = -5; }, [](PlayerRecord& r) { r.level = 0; }, 1},
      {"level past the list replays", [](PlayerRecord& r) { r.level = 500, r.indexLevel = 12; }, [](PlayerRecord&) {}, 0},
      {"challenge wraps round", [](PlayerRecord& r) { r.isChallenge = true, r.challengeLevel = 999; },
       [](PlayerRecord& r) { r.challengeLevel = 999 % 8; }, 1},
      {"negative challenge wraps round", [](PlayerRecord& r) { r.challengeLevel = -1; },
       [](PlayerRecord& r) { r.challengeLevel = 7; }, 1},
      {"played challenges outside the list dropped", [](PlayerRecord& r) { r.playedChallengeLevels = {0, 9, 3, -2, 8}; },
       [](PlayerRecord& r) { r.playedChallengeLevels = {0, 3}; }, 1},
      {"super-hard past the boards", [](PlayerRecord& r) { r.superHardLevel = 11; },
       [](PlayerRecord& r) { r.superHardLevel = 7; }, 1},
      {"screw skin past its series", [](PlayerRecord& r) { r.screwCurrent = 999; },
       [](PlayerRecord& r) { r.screwCurrent = 0; }, 1},
      {"special skin past the special series", [](PlayerRecord& r) { r.isBracketSpecial = true, r.bracketCurrent = 6; },
       [](PlayerRecord& r) { r.isBracketSpecial = false, r.bracketCurrent = 0; }, 1},
      {"normal index valid for the normal series only", [](PlayerRecord& r) { r.isBackSpecial = true, r.backCurrent = 10; },
       [](PlayerRecord& r) { r.isBackSpecial = false, r.backCurrent = 0; }, 1},
      {"negative skin", [](PlayerRecord& r) { r.backCurrent = -1; }, [](PlayerRecord& r) { r.backCurrent = 0; }, 1},
      {"everything at once",
       [](PlayerRecord& r) { r.indexLevel = 70, r.screwCurrent = 999, r.challengeLevel = 999, r.superHardLevel = 8; },
       [](PlayerRecord& r) { r.indexLevel = 69, r.screwCurrent = 0, r.challengeLevel = 999 % 8, r.superHardLevel = 7; }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRecord record = PlayerRecord::New(100);
    record.coin = 5000;
    c.damage(record);
    // Copied after the damage, so a case edits only the fields that fitting should correct. The
    // comparison of whole records then also catches a change to any other field, such as the
    // coins.
    PlayerRecord expected = record;
    c.expect(expected);
    const std::vector<std::string> changes = FitRecordToBounds(record, kShipped);
    EXPECT_EQ(record, expected);
    EXPECT_EQ(changes.size(), c.changes);
    // Fitting again finds nothing more to do.
    EXPECT_TRUE(FitRecordToBounds(record, kShipped).empty());
  }
}

// Bounds left at their defaults stand for lists of unknown length: 500 has to survive as it is,
// where the shipped bounds would have pulled it into range.
TEST(RecordBounds, AListNotKnownLeavesItsValuesAlone) {
  PlayerRecord record = PlayerRecord::New(100);
  record.indexLevel = 500;
  record.challengeLevel = 500;
  EXPECT_TRUE(FitRecordToBounds(record, RecordBounds{}).empty());
  EXPECT_EQ(record.indexLevel, 500);
  EXPECT_EQ(record.challengeLevel, 500);
}

TEST(RecordBounds, CountersStopAtTheInt32RangeInsteadOfOverflowing) {
  const struct {
    int32_t start;
    // Wider than the counter, so that 4000000000, which does not fit in int32, reaches the
    // addition whole.
    int64_t delta;
    int32_t expected;
  } cases[] = {{INT_MAX, 1, INT_MAX}, {INT_MAX - 10, 500, INT_MAX}, {2, INT64_C(4000000000), INT_MAX},
               {INT_MIN, -1, INT_MIN}, {5, -8, -3}, {100, 250, 350}};
  for (const auto& c : cases) {
    // AddSaturating changes its first argument in place, so each case works on a copy of its
    // constant start value.
    int32_t counter = c.start;
    AddSaturating(counter, c.delta);
    EXPECT_EQ(counter, c.expected) << c.start << " + " << c.delta;
  }
}

}  // namespace
}  // namespace boltfall
