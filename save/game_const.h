// Fixed values shared by the record and the catalogue.
#pragma once
#include "runtime/host/platform_services.h"

namespace boltfall {

struct GameConst {
  // Local midnight from which the record counts days (install day, last-open day).
  static constexpr rt::LocalDateTime ORIGINAL_TIME{2023, 3, 1, 0, 0, 0};

  // Whole days from ORIGINAL_TIME to the local date and time `now`, truncated toward zero: the
  // index of the local calendar day (0 or negative for a clock set before the epoch).
  static int DayNumber(const rt::LocalDateTime& now);
};

}  // namespace boltfall
