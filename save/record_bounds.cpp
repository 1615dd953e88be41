/*
 * Brings the list positions and equipped skins of a record back inside the sizes given by
 * RecordBounds, and returns one line of text per correction. FitRecordToBounds chooses a rule for
 * each field and Fitter applies it in place and notes the change. A size of 0 or less skips the
 * check that depends on it, leaving the value as it was. An empty result means the record was not
 * altered.
 */
#include "save/record_bounds.h"

#include <algorithm>

namespace boltfall {

namespace {

// Appends to the caller's list through a reference, so that list must outlive the Fitter.
class Fitter {
 public:
  explicit Fitter(std::vector<std::string>& changes) : changes_(changes) {}

  // Past the end: the last entry; below 0: the first.
  void ToLast(const char* name, int32_t& value, int size) {
    // The guard also keeps std::clamp valid, since a size of 0 would put its upper limit below its
    // lower one.
    if (size > 0) Set(name, value, std::clamp(value, 0, size - 1));
  }
  void NotNegative(const char* name, int32_t& value) { Set(name, value, std::max(value, 0)); }
  void Wrap(const char* name, int32_t& value, int size) {
    // The % operator keeps the sign of the value, hence the second step: with size 5, 7 becomes 2,
    // and -1 becomes -1, then 4.
    if (size > 0) Set(name, value, ((value % size) + size) % size);
  }
  // An equipped skin outside its series falls back to the first card of the normal series.
  void Skin(const char* name, int32_t& current, bool& special, int normalSize, int specialSize) {
    const int size = special ? specialSize : normalSize;
    if (size <= 0 || (current >= 0 && current < size)) return;
    // Must come before the two assignments below, as it reports the old id and series.
    changes_.push_back(std::string(name) + " " + std::to_string(current) + (special ? " (special)" : "") + " -> 0");
    current = 0;
    special = false;
  }
  void Entries(const char* name, std::vector<int32_t>& list, int size) {
    if (size <= 0) return;
    const size_t before = list.size();
    // The remaining entries keep their order, and duplicates stay.
    std::erase_if(list, [size](int32_t v) { return v < 0 || v >= size; });
    if (list.size() != before)
      changes_.push_back(std::string(name) + ": " + std::to_string(before - list.size()) + " entries dropped");
  }

 private:
  void Set(const char* name, int32_t& value, int32_t fitted) {
    if (fitted == value) return;
    changes_.push_back(std::string(name) + " " + std::to_string(value) + " -> " + std::to_string(fitted));
    value = fitted;
  }

  std::vector<std::string>& changes_;
};

}  // namespace

std::vector<std::string> FitRecordToBounds(PlayerRecord& record, const RecordBounds& bounds) {
  std::vector<std::string> changes;
  Fitter fit(changes);
  // The level number becomes the list index while it is inside the list.
  if (bounds.normalLevels > 0) fit.NotNegative("level", record.level);
  // With 30 levels, an index of 40 becomes 29.
  fit.ToLast("indexLevel", record.indexLevel, bounds.normalLevels);
  // Wraps where the other level indices clamp, so running past the last challenge starts again
  // from the first.
  fit.Wrap("challengeLevel", record.challengeLevel, bounds.challengeLevels);
  fit.Entries("playedChallengeLevels", record.playedChallengeLevels, bounds.challengeLevels);
  fit.ToLast("superHardLevel", record.superHardLevel, bounds.superHardLevels);
  fit.Skin("screwCurrent", record.screwCurrent, record.isScrewSpecial, bounds.screwSkins, bounds.screwSpecialSkins);
  fit.Skin("bracketCurrent", record.bracketCurrent, record.isBracketSpecial, bounds.bracketSkins,
           bounds.bracketSpecialSkins);
  fit.Skin("backCurrent", record.backCurrent, record.isBackSpecial, bounds.backSkins, bounds.backSpecialSkins);
  return changes;
}

}  // namespace boltfall
