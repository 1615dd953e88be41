/*
 * Converts a PlayerRecord to and from JSON through one table, kFields, which pairs a stored name
 * with a pointer to the member it belongs to. ToStoredText and ParseStoredText both loop over that
 * table, and std::visit recovers the member's C++ type so that the right assignment or Read
 * overload is chosen. A field of PlayerRecord that is left out of the table is neither saved nor
 * loaded.
 */
#include "save/player_record.h"

#include <nlohmann/json.hpp>

#include <variant>

#include "runtime/io/json_read.h"

namespace boltfall {

namespace {

using Member = std::variant<bool PlayerRecord::*, int32_t PlayerRecord::*, std::vector<bool> PlayerRecord::*,
                            std::vector<int32_t> PlayerRecord::*>;
// One row of the table. A field of a type not yet in Member needs a new alternative there and a
// Read overload to match, or the visit in ParseStoredText does not compile.
struct Field {
  // The key in the stored text, independent of the C++ name. Changing it makes existing records
  // look as if the member were absent, so its value falls back to the initial one.
  const char* name;
  Member member;
};

// Every stored member, in the order of the stored text.
const Field kFields[] = {
    {"isNew", &PlayerRecord::isNew},
    {"timeInstall", &PlayerRecord::timeInstall},
    {"timeLastOpen", &PlayerRecord::timeLastOpen},
    {"daysPlayed", &PlayerRecord::daysPlayed},
    {"totalDays", &PlayerRecord::totalDays},
    {"totalSession", &PlayerRecord::totalSession},
    {"level", &PlayerRecord::level},
    {"indexLevel", &PlayerRecord::indexLevel},
    {"coin", &PlayerRecord::coin},
    {"boosterDrill", &PlayerRecord::boosterDrill},
    {"boosterScrew", &PlayerRecord::boosterScrew},
    {"boosterHint", &PlayerRecord::boosterHint},
    {"screwUnlockStatus", &PlayerRecord::screwUnlockStatus},
    {"bracketUnlockStatus", &PlayerRecord::bracketUnlockStatus},
    {"backUnlockStatus", &PlayerRecord::backUnlockStatus},
    {"screwSpecialUnlockStatus", &PlayerRecord::screwSpecialUnlockStatus},
    {"bracketSpecialUnlockStatus", &PlayerRecord::bracketSpecialUnlockStatus},
    {"backSpecialUnlockStatus", &PlayerRecord::backSpecialUnlockStatus},
    {"screwSpecialNotiStatus", &PlayerRecord::screwSpecialNotiStatus},
    {"bracketSpecialNotiStatus", &PlayerRecord::bracketSpecialNotiStatus},
    {"backSpecialNotiStatus", &PlayerRecord::backSpecialNotiStatus},
    {"isScrewSpecial", &PlayerRecord::isScrewSpecial},
    {"isBracketSpecial", &PlayerRecord::isBracketSpecial},
    {"isBackSpecial", &PlayerRecord::isBackSpecial},
    {"screwCurrent", &PlayerRecord::screwCurrent},
    {"bracketCurrent", &PlayerRecord::bracketCurrent},
    {"backCurrent", &PlayerRecord::backCurrent},
    {"isMusicOn", &PlayerRecord::isMusicOn},
    {"isSoundOn", &PlayerRecord::isSoundOn},
    {"isVibrate", &PlayerRecord::isVibrate},
    {"cpStartLevel", &PlayerRecord::cpStartLevel},
    {"cpEndLevel", &PlayerRecord::cpEndLevel},
    {"timeRetry", &PlayerRecord::timeRetry},
    {"isCheatHard", &PlayerRecord::isCheatHard},
    {"isChallenge", &PlayerRecord::isChallenge},
    {"challengeLevel", &PlayerRecord::challengeLevel},
    {"playedChallengeLevels", &PlayerRecord::playedChallengeLevels},
    {"challengeLevelShown", &PlayerRecord::challengeLevelShown},
    {"isSuperHard", &PlayerRecord::isSuperHard},
    {"superHardLevel", &PlayerRecord::superHardLevel},
    {"superHardCardStatus", &PlayerRecord::superHardCardStatus},
    {"superHardBest", &PlayerRecord::superHardBest},
    {"isSuperHardNoti", &PlayerRecord::isSuperHardNoti},
    {"currentLevelProgress", &PlayerRecord::currentLevelProgress},
    {"currentLevelStage", &PlayerRecord::currentLevelStage},
    {"currentJourneyProgress", &PlayerRecord::currentJourneyProgress},
    {"currentJourneyStage", &PlayerRecord::currentJourneyStage},
    {"isRate", &PlayerRecord::isRate},
    {"isFirstAOA", &PlayerRecord::isFirstAOA},
};

void Read(const rt::JsonReader& in, bool& out) { out = in.Bool(); }
void Read(const rt::JsonReader& in, int32_t& out) { out = in.Int(); }
// Builds the list aside and moves it in at the end, so an element that fails to read leaves out
// unchanged. The list takes its length from the text, whatever out held before.
template <class T>
void Read(const rt::JsonReader& in, std::vector<T>& out) {
  const size_t n = in.size();
  std::vector<T> items(n);
  for (size_t i = 0; i < n; ++i) {
    // A separate variable is needed because an element of std::vector<bool> is a proxy and cannot
    // bind to the bool& that Read takes.
    T item{};
    Read(in[i], item);
    items[i] = item;
  }
  out = std::move(items);
}

}  // namespace

// Leaves isNew true; DataManager::LoadData clears it once the first launch is handled.
PlayerRecord PlayerRecord::New(int32_t today) {
  PlayerRecord record;
  record.timeInstall = today;
  record.timeLastOpen = today;
  return record;
}

std::string ToStoredText(const PlayerRecord& record) {
  rt::Json doc = rt::Json::object();
  for (const Field& field : kFields)
    std::visit([&](auto member) { doc[field.name] = record.*member; }, field.member);
  return doc.dump();
}

// Fills a local record and returns it only when every present member was read, so a throw never
// hands the caller a half-filled one and DataManager can go on to try the backup. A text of
// {"coin":5} gives coin 5, both day numbers set to today and isNew still true, which LoadData
// treats as a first launch and replaces with a new record.
PlayerRecord ParseStoredText(const std::string& text, int32_t today) {
  const rt::Json doc = rt::ParseJson(text, "DataSaved");
  const rt::JsonReader root(doc, "DataSaved");
  if (!root.IsObject()) root.Fail("expected an object");
  PlayerRecord record = PlayerRecord::New(today);
  for (const Field& field : kFields)
    if (root.Has(field.name))
      std::visit([&](auto member) { Read(root[field.name], record.*member); }, field.member);
  return record;
}

}  // namespace boltfall
