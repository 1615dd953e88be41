#include "save/game_const.h"

#include <cstdint>

namespace boltfall {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (valid for any year).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Local wall-clock seconds on a calendar without time zones: differences of local times, the way
// the day count is defined.
constexpr int64_t LocalSeconds(const rt::LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + int64_t(t.hour) * 3600 + int64_t(t.minute) * 60 +
         t.second;
}

}  // namespace

int GameConst::DayNumber(const rt::LocalDateTime& now) {
  // Integer division truncates toward zero, as the day count asks.
  return int((LocalSeconds(now) - LocalSeconds(ORIGINAL_TIME)) / kSecondsPerDay);
}

}  // namespace boltfall
