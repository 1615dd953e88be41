// The sizes of the shipped lists that values of the player record index into, and the rule that
// brings a record written for other lists (an older or newer game, a hand-edited file) into range.
#pragma once
#include <string>
#include <vector>

#include "save/player_record.h"

namespace boltfall {

// Entries per list; 0 means the list is not known here and its values are left as they are.
struct RecordBounds {
  int normalLevels = 0;
  int challengeLevels = 0;
  int superHardLevels = 0;
  int screwSkins = 0, bracketSkins = 0, backSkins = 0;
  int screwSpecialSkins = 0, bracketSpecialSkins = 0, backSpecialSkins = 0;
};

// Brings every value that indexes a list into it: a level index past its list becomes the list's
// last level, a challenge index wraps round as the challenge offer does, a played-challenge entry
// outside the list is dropped, and an equipped skin outside its series becomes the default skin.
// Returns one line per value changed ("indexLevel 70 -> 69"), empty when the record fits.
std::vector<std::string> FitRecordToBounds(PlayerRecord& record, const RecordBounds& bounds);

}  // namespace boltfall
