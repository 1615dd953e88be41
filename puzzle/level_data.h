// A level as plain data, read from one JSON file under data/levels/ and checked on load.
// Every fault names the file and the field ("normal/003.json.plates[2].layer: ..."). World units
// are metres, angles degrees counter-clockwise, the board is centred on the origin.
// The format is described in data/levels/README.md.
#pragma once
#include "runtime/core/math.h"

#include <cstddef>
#include <string>
#include <vector>

namespace puzzle {

// Limits of the format (a phone board never needs more). The rules model holds these and more
// (puzzle/rules_model.h), except that drilled holes on a full board go past its 64.
constexpr int kMaxHoles = 64;
constexpr int kMaxPlates = 24;
constexpr int kMaxPlateHoles = 12;
constexpr int kMaxPolygonPoints = 16;
constexpr int kMaxOutlinePoints = 64;
// Plates draw at layer * 2 + 3 and their holes at + 4, which must stay under the screws (24 and up).
constexpr int kMaxLayer = 9;
// A level file's size limit in bytes (the largest shipped level is a few kilobytes).
constexpr size_t kMaxLevelFileBytes = 1 << 20;

struct BoardData {
  float width = 5.4f;   // metres
  float height = 7.2f;  // metres
  float cornerRadius = 0.4f;
  // The board's shape, a simple polygon within width x height whose corners are drawn rounded by
  // cornerRadius; empty for the plain rounded rectangle.
  std::vector<rt::Vec2> outline;
};

struct HoleData {
  rt::Vec2 position;
  bool hasScrew = false;
  bool hasLock = false;
  bool hasAdsHole = false;
};

enum class ShapeKind { Capsule, RoundedRect, Polygon, Circle };

// A plate's shape in its own coordinates, centred on its origin (polygons: any points).
struct PlateShape {
  ShapeKind kind = ShapeKind::Capsule;
  float length = 0;        // capsule: end to end along x
  float width = 0;         // rounded rectangle
  float height = 0;        // rounded rectangle
  float radius = 0;        // capsule half thickness; circle radius
  float cornerRadius = 0;  // rounded rectangle
  std::vector<rt::Vec2> points;  // polygon, either winding
};

struct PlateData {
  PlateShape shape;
  rt::Vec2 position;
  float rotation = 0;
  rt::Vec2 scale{1, 1};
  int layer = 0;
  rt::Color color;
  std::vector<rt::Vec2> holes;  // plate holes, in the plate's own (unscaled) coordinates
};

// An axis-aligned trigger area.
struct AreaData {
  rt::Vec2 center;
  rt::Vec2 size;
  float Left() const { return center.x - size.x / 2; }
  float Right() const { return center.x + size.x / 2; }
  float Top() const { return center.y + size.y / 2; }
  float Bottom() const { return center.y - size.y / 2; }
};

// A key waits in its area; a plate falling through it sends it to its locked hole.
struct KeyData {
  int hole = 0;
  AreaData area;
};

// A rescue key hangs in its area on a chain of the trapped character; a falling plate frees it.
struct RescueKeyData {
  AreaData area;
  rt::Vec2 chain;  // where the key flies to (the chain's world position)
};

struct RescueData {
  rt::Vec2 character;  // world position of the trapped character
  float characterScale = 1;
  std::vector<RescueKeyData> keys;
};

struct MoveData {
  int from = 0;  // hole index
  int to = 0;    // hole index
  bool operator==(const MoveData&) const = default;
};

struct LevelData {
  std::string source;  // e.g. "normal/003.json"
  BoardData board;
  std::vector<HoleData> holes;
  std::vector<PlateData> plates;
  std::vector<KeyData> keys;
  bool isRescue = false;
  RescueData rescue;  // used when isRescue
  int numberIron = 0;
  int superHardTime = 0;  // seconds; 0 when the level is not played as a super-hard level
  AreaData countingTrigger;
  std::vector<MoveData> solution;  // recorded solution, may be empty

  int targetRescue() const { return isRescue ? int(rescue.keys.size()) : 0; }
};

// Parses and validates one level: every check that guards memory, ranges and kinds. `source`
// names it in errors. Throws rt::DataError.
LevelData ParseLevel(const std::string& text, const std::string& source);
// The design's geometric checks, beyond what loading needs: every plate starting inside the
// board's outline, each hole clearly inside or outside
// every plate, screws only through plate holes, every plate held and starting in its hanging
// pose, no key or counting area within reach of a held plate. The validator, the generator and
// the tests run them over every level; the game trusts its shipped levels and skips them.
// Throws rt::DataError naming the file and field.
void CheckLevelGeometry(const LevelData& level);
// Reads `path`; errors name `source` (the path when empty).
LevelData LoadLevelFile(const std::string& path, const std::string& source = "");

// The four level lists, each a folder of 001.json, 002.json, ... without gaps.
enum class LevelList { Normal, Hard, Challenge, SuperHard };
const char* LevelListFolder(LevelList list);  // "normal", "hard", "challenge", "superhard"
// Loads every level of a list from `levelsRoot` (data/levels). Super-hard levels must have a
// superHardTime. Throws rt::DataError naming the file at fault; an empty folder is an error.
std::vector<LevelData> LoadLevelList(const std::string& levelsRoot, LevelList list);
// Loads level `index` of a list (file NNN.json) with the same checks.
LevelData LoadListLevel(const std::string& levelsRoot, LevelList list, int index);
// Counts the files of a list without reading them. Throws rt::DataError when the folder is
// missing, holds no 001.json, or has a file past a gap in the numbering (naming the missing file).
int CountLevelFiles(const std::string& levelsRoot, LevelList list);
std::string LevelFileName(int index);  // 0 -> "001.json"

}  // namespace puzzle
