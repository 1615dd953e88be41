#include "save/data_manager.h"

#include <spdlog/spdlog.h>

#include <optional>
#include <stdexcept>

#include "runtime/host/platform_services.h"
#include "runtime/io/json_read.h"
#include "runtime/io/prefs.h"
#include "save/game_const.h"

namespace boltfall {

rt::PreferenceStore& DataManager::prefs() const {
  if (!engine().services().prefs) throw std::runtime_error("no preference store");
  return *engine().services().prefs;
}

int DataManager::Today() const {
  if (!engine().services().clock) throw std::runtime_error("no clock");
  return GameConst::DayNumber(engine().services().clock->Now());
}

void DataManager::LoadData() {
  isLoaded = true;
  try {
    Data stored;
    if (prefs().HasKey(DATA_SAVED) && ReadStored(stored)) dataSaved = stored;

    const int today = Today();
    if (dataSaved.isNew) {
      // First launch, or nothing readable (then kept aside): a new record that later launches
      // count from, so the progress made from now on is not thrown away at the next launch.
      // The first launch is no session.
      dataSaved = Data::New(today);
      dataSaved.isNew = false;
      return;
    }
    AddSaturating(dataSaved.totalSession, 1);
    if (int64_t(today) - dataSaved.timeLastOpen >= 1) {
      AddSaturating(dataSaved.daysPlayed, 1);
      dataSaved.totalDays = today;
      AddSaturating(dataSaved.totalDays, -int64_t(dataSaved.timeInstall));
    }
    // Also when the clock was set back.
    dataSaved.timeLastOpen = today;
  } catch (const std::exception& e) {
    spdlog::error("Load Data Error:{}", e.what());
  }
}

bool DataManager::ReadStored(Data& out) {
  const int today = Today();
  // A value of another kind than text was not written by the game: unreadable, like bad text.
  auto stored = [&](const char* key, std::string& text) {
    if (std::optional<std::string> odd = prefs().UnexpectedValue(key)) {
      text = *odd;
      spdlog::error("Load Data Error:{}: stored as another kind of value than text", key);
      return false;
    }
    text = prefs().GetString(key, "");
    return true;
  };
  std::string text;
  const bool isText = stored(DATA_SAVED, text);
  if (isText) {
    try {
      out = ParseStoredText(text, today);
      return true;
    } catch (const rt::DataError& e) {
      spdlog::error("Load Data Error:{}", e.what());
    }
  } else {
    // The backup may be good, and the next save writes over this key: keep the bytes first.
    KeepUnreadable(text);
    if (!prefs().Flush()) spdlog::error("Could not commit the unreadable record copy");
  }
  std::string backup;
  if (prefs().HasKey(DATA_SAVED_BACKUP) && stored(DATA_SAVED_BACKUP, backup)) {
    try {
      out = ParseStoredText(backup, today);
      spdlog::warn("Loaded the backup copy of the record ({})", DATA_SAVED_BACKUP);
      return true;
    } catch (const rt::DataError& e) {
      spdlog::error("Load Data Error:{}", e.what());
    }
  }
  KeepUnreadable(text);
  if (!backup.empty() && backup != text) KeepUnreadable(backup);
  if (!prefs().Flush()) spdlog::error("Could not commit the unreadable record copy");
  return false;
}

void DataManager::KeepUnreadable(const std::string& text) {
  // Never overwrite an earlier kept text: take the first free key.
  std::string key = DATA_SAVED_UNREADABLE;
  for (int n = 2; prefs().HasKey(key); ++n) {
    if (prefs().GetString(key, "") == text) return;  // kept on an earlier launch
    key = DATA_SAVED_UNREADABLE + std::to_string(n);
  }
  prefs().SetString(key, text);
  spdlog::error("Unreadable record ({} bytes) kept under \"{}\"", text.size(), key);
}

void DataManager::SaveData() {
  if (!isLoaded) return;
  try {
    const std::string text = ToStoredText(dataSaved);
    rt::PreferenceStore& store = prefs();
    store.SetString(DATA_SAVED, text);
    store.SetString(DATA_SAVED_BACKUP, text);
    if (!store.Flush()) throw std::runtime_error("the preference store could not commit the record");
    dataBackup = dataSaved;
  } catch (const std::exception& e) {
    spdlog::error("Save Data Error:{}", e.what());
  }
}

}  // namespace boltfall
