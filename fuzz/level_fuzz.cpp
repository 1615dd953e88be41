// The level reader: any text is read or refused with a DataError, and every polygon of a level it
// reads splits into convex pieces the physics engine accepts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/target.h"
#include "puzzle/level_data.h"
#include "runtime/io/json_read.h"
#include "runtime/physics/physics_shapes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  puzzle::LevelData level;
  try {
    level = puzzle::ParseLevel(text, "fuzz.json");
  } catch (const rt::DataError&) {
    return 0;
  }
  for (const puzzle::PlateData& plate : level.plates) {
    if (plate.shape.points.empty()) continue;
    for (const auto& piece : rt::DecomposeConvex(rt::ValidateSimplePolygon(plate.shape.points, "plate"))) {
      if (piece.size() < 3 || piece.size() > size_t(rt::kMaxPieceVertices)) {
        std::fprintf(stderr, "a polygon of an accepted level split into a piece of %zu corners\n", piece.size());
        std::abort();
      }
    }
  }
  return 0;
}
