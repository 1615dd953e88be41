// Holds the player record for the whole run, loads it once per launch (counting the launch) and
// writes it back whole whenever the app is paused, resumed or quits, and at the end of every level
// (a desktop game can be killed without the pause a phone gives first).
//
// Stored form: the record's compact JSON under "DataSaved". The same text is also kept under
// "DataSavedBackup", written in the same commit, so that a "DataSaved" that cannot be read (written
// by another program, damaged on disk) falls back to the last good copy. When neither can be read,
// the unreadable text is kept under a key of its own before a new record can overwrite it; a
// "DataSaved" stored as another kind of value than text is kept so even when the backup is used.
#pragma once
#include <string>

#include "save/player_record.h"
#include "services/scene_singleton.h"

namespace rt {
class PreferenceStore;
}

namespace boltfall {

class DataManager : public SceneSingleton<DataManager> {
 public:
  using Data = PlayerRecord;

  static constexpr const char* DATA_SAVED = "DataSaved";
  static constexpr const char* DATA_SAVED_BACKUP = "DataSavedBackup";
  // First key for unreadable texts; later ones get a number appended ("DataSavedUnreadable2").
  static constexpr const char* DATA_SAVED_UNREADABLE = "DataSavedUnreadable";

  // Set when loading begins; saving does nothing before.
  bool isLoaded = false;
  // The live record every part of the game reads and writes in place. A new record until loaded.
  Data dataSaved;
  // The record as it was last written to the store.
  Data dataBackup;

  // Loads the record and counts the launch. Called once per launch by the start-up sequence.
  void LoadData();
  // Writes the record and commits the store at once. Errors are logged, never thrown.
  void SaveData();

  void OnApplicationPause(bool paused) override { SaveData(); }
  void OnApplicationQuit() override { SaveData(); }

 private:
  rt::PreferenceStore& prefs() const;
  int Today() const;
  // The stored record, from "DataSaved" or else its backup; false when neither can be read.
  bool ReadStored(Data& out);
  void KeepUnreadable(const std::string& text);
};

}  // namespace boltfall
