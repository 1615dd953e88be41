// The player record reader: any text is read or refused with a DataError, and a record it reads
// writes back to a text that reads as the same record.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/target.h"
#include "runtime/io/json_read.h"
#include "save/player_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  boltfall::PlayerRecord record;
  try {
    record = boltfall::ParseStoredText(text, 0);
  } catch (const rt::DataError&) {
    return 0;
  }
  const std::string stored = boltfall::ToStoredText(record);
  if (!(boltfall::ParseStoredText(stored, 0) == record)) {
    std::fprintf(stderr, "record changed on a round trip: %s\n", stored.c_str());
    std::abort();
  }
  return 0;
}
