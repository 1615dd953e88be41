// A local clock that tests set by hand.
#pragma once
#include "runtime/host/platform_services.h"

namespace boltfall::test {

class ManualClock : public rt::Clock {
 public:
  rt::LocalDateTime now{2024, 6, 10, 12, 0, 0};
  rt::LocalDateTime Now() const override { return now; }
  int64_t UnixSeconds() const override { return 0; }
};

}  // namespace boltfall::test
