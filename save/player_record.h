// The player record: everything the game remembers between launches, one plain struct of public
// fields that every part of the game reads and writes in place (through DataManager::dataSaved).
// The declaration order is the order of the members in the stored text; append new fields at the
// end with their initial value, never reorder or remove.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace boltfall {

struct PlayerRecord {
  bool isNew = true;  // not yet through loading
  int32_t timeInstall = 0;  // day number of the first launch
  int32_t timeLastOpen = 0;  // day number of the latest launch
  int32_t daysPlayed = 1;  // launches on a later day than the one before, plus the first day
  int32_t totalDays = 0;  // latest later-day launch minus timeInstall, in days
  int32_t totalSession = 0;  // launches after the first
  int32_t level = 0;  // zero-based current normal level (shown as level + 1)
  int32_t indexLevel = 0;  // index in the normal level list of the level played as `level`
  int32_t coin = 0;
  int32_t boosterDrill = 0;
  int32_t boosterScrew = 0;
  int32_t boosterHint = 0;
  // Normal cards by card id: unlocked by purchase or prize.
  std::vector<bool> screwUnlockStatus;
  std::vector<bool> bracketUnlockStatus;
  std::vector<bool> backUnlockStatus;
  // Special cards by card id: 0 locked, 1 earned (unlock with a rewarded ad), 2 owned.
  std::vector<int32_t> screwSpecialUnlockStatus;
  std::vector<int32_t> bracketSpecialUnlockStatus;
  std::vector<int32_t> backSpecialUnlockStatus;
  // Special cards by card id: carries the new-item badge.
  std::vector<bool> screwSpecialNotiStatus;
  std::vector<bool> bracketSpecialNotiStatus;
  std::vector<bool> backSpecialNotiStatus;
  // Equipped skins: card id in the special series when the flag is set, else in the normal one.
  bool isScrewSpecial = false;
  bool isBracketSpecial = false;
  bool isBackSpecial = false;
  int32_t screwCurrent = 0;
  int32_t bracketCurrent = 0;
  int32_t backCurrent = 0;
  bool isMusicOn = true;
  bool isSoundOn = true;
  bool isVibrate = true;
  int32_t cpStartLevel = -1;  // highest level started (checkpoint events)
  int32_t cpEndLevel = -1;  // highest normal level won (checkpoint events)
  int32_t timeRetry = 0;  // defeats since the last win
  bool isCheatHard = false;  // tester switch: hard level list
  bool isChallenge = false;  // a challenge level is in progress
  int32_t challengeLevel = 0;
  std::vector<int32_t> playedChallengeLevels;
  int32_t challengeLevelShown = 0;  // level at which the challenge offer was last shown
  bool isSuperHard = false;  // a super-hard level is in progress (cleared at launch)
  int32_t superHardLevel = 0;
  // Super-hard cards by card id: 0 locked, 1 bought, 2 started, 3 completed.
  std::vector<int32_t> superHardCardStatus;
  std::vector<int32_t> superHardBest;  // best time in seconds, 0 for none
  bool isSuperHardNoti = false;
  int32_t currentLevelProgress = 0;
  int32_t currentLevelStage = 0;
  int32_t currentJourneyProgress = 0;
  int32_t currentJourneyStage = 0;
  bool isRate = false;  // the rating popup has been closed once
  bool isFirstAOA = false;  // the first-opening app-open ad check has run

  bool operator==(const PlayerRecord&) const = default;

  // A fresh record for a first launch on day `today`.
  static PlayerRecord New(int32_t today);
};

// Adds to a counter of the record, stopping at the int32 range instead of overflowing (records
// edited by hand or carried over from cheats can sit near the limits).
inline void AddSaturating(int32_t& counter, int64_t delta) {
  counter = int32_t(std::clamp<int64_t>(int64_t(counter) + delta, INT32_MIN, INT32_MAX));
}

// The stored form: one compact JSON object, one member per field in declaration order.
std::string ToStoredText(const PlayerRecord& record);

// Reads a stored text into a record that starts from PlayerRecord::New(today): present members
// overwrite their field, absent ones keep the initial value, unknown ones are ignored. Throws
// rt::DataError naming the member when the text is not JSON, is not an object, or holds a member
// of the wrong kind or range.
PlayerRecord ParseStoredText(const std::string& text, int32_t today);

}  // namespace boltfall
