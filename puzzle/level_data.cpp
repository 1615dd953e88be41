/*
 * Turns level JSON into LevelData and stops at the first fault with an error that names its place.
 * ReadLevel walks the document through a JsonReader, checking ranges as it reads; holes come
 * before keys and solution because those refer to holes by index. CheckLevelGeometry is a separate
 * second pass that the parse and load functions do not call, so whoever needs plates, links and
 * triggers checked must call it on the result. The last part counts the numbered files of a list
 * folder and loads them by index.
 */
#include "puzzle/level_data.h"

#include "puzzle/level_geometry.h"
#include "runtime/io/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>

namespace puzzle {

namespace {

// Sizes a phone board can show, metres.
constexpr double kMaxBoardSide = 20;
constexpr double kMaxCoordinate = 100;
constexpr double kMaxPlateSize = 20;
constexpr double kMinPlateSize = 0.05;
constexpr double kMinScale = 0.1, kMaxScale = 10;
// Distance between hole centres that keeps two holes (and their screws) apart, metres.
constexpr float kMinHoleSpacing = 2 * kHoleRadius + 0.1f;
// How far a plate on a single screw may lie from its hanging pose at the start.
constexpr float kStartPoseTolerance = 0.03f;  // metres at the plate's far end
constexpr float kBoardEdgeSlack = 0.01f;  // a plate's outline may touch the board's edge, metres
constexpr int kMaxSuperHardTime = 3600;      // seconds
constexpr int kMaxSolutionMoves = 1000;

// For checks on data already read, when no JsonReader is at hand: the caller builds the path
// itself, for instance "hard/012.json.holes[3]".
[[noreturn]] void FailAt(const std::string& path, const std::string& what) { throw rt::DataError(path + ": " + what); }

// Takes a point as [1.5, -2] or as {"x": 1.5, "y": -2}. The size is tested before indexing, so an
// array of one or three numbers is refused rather than partly read.
rt::Vec2 ReadPoint(const rt::JsonReader& r) {
  if (r.IsArray()) {
    if (r.size() != 2) r.Fail("expected [x, y]");
    return {r[size_t(0)].Float(-kMaxCoordinate, kMaxCoordinate), r[size_t(1)].Float(-kMaxCoordinate, kMaxCoordinate)};
  }
  return {r["x"].Float(-kMaxCoordinate, kMaxCoordinate), r["y"].Float(-kMaxCoordinate, kMaxCoordinate)};
}

// The six digits are checked before std::stoul sees them, since stoul by itself would accept a
// sign or a "0x" prefix. "#FF8000" gives 0xFF8000. The cast to unsigned char is needed because
// std::isxdigit is undefined for negative char values.
rt::Color ReadColor(const rt::JsonReader& r) {
  std::string s = r.String();
  if (s.size() != 7 || s[0] != '#' ||
      !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
    r.Fail("expected a colour \"#RRGGBB\", found \"" + s + "\"");
  return rt::Color::Rgb(unsigned(std::stoul(s.substr(1), nullptr, 16)));
}

// x and y are the area's centre. Callers replace `known` when their object carries more than the
// four area members, such as a key's "hole" or a rescue key's "chain", which they read themselves.
AreaData ReadArea(const rt::JsonReader& r, const std::vector<std::string_view>& known = {"x", "y", "width", "height"}) {
  r.OnlyMembers(known);
  AreaData a;
  a.center = {r["x"].Float(-kMaxCoordinate, kMaxCoordinate), r["y"].Float(-kMaxCoordinate, kMaxCoordinate)};
  a.size = {r["width"].Float(0.05, 1000), r["height"].Float(0.05, 1000)};
  return a;
}

PlateShape ReadShape(const rt::JsonReader& r) {
  PlateShape s;
  r.OnlyMembers({"type", "length", "radius", "width", "height", "cornerRadius", "points"});
  std::string type = r["type"].String();
  if (type == "capsule") {
    s.kind = ShapeKind::Capsule;
    s.radius = r["radius"].Float(kMinPlateSize, kMaxPlateSize);
    s.length = r["length"].Float(kMinPlateSize, kMaxPlateSize);
    // The length is measured tip to tip with both round ends: radius 0.2 needs at least 0.4, where
    // the capsule becomes a circle.
    if (s.length < 2 * s.radius) r["length"].Fail("a capsule is at least as long as its two end radii");
  } else if (type == "roundedRect") {
    s.kind = ShapeKind::RoundedRect;
    s.width = r["width"].Float(kMinPlateSize, kMaxPlateSize);
    s.height = r["height"].Float(kMinPlateSize, kMaxPlateSize);
    s.cornerRadius = r.Float("cornerRadius", 0, 0, kMaxPlateSize);
    // A 1 x 0.6 plate takes a radius up to 0.3, since two corners share the shorter side.
    if (2 * s.cornerRadius > std::min(s.width, s.height))
      r["cornerRadius"].Fail("the corner radius is more than half the shorter side");
  } else if (type == "circle") {
    s.kind = ShapeKind::Circle;
    s.radius = r["radius"].Float(kMinPlateSize, kMaxPlateSize);
  } else if (type == "polygon") {
    s.kind = ShapeKind::Polygon;
    rt::JsonReader pts = r["points"];
    if (pts.size() < 3 || pts.size() > size_t(kMaxPolygonPoints))
      pts.Fail(fmt::format("a polygon has 3 to {} points, found {}", kMaxPolygonPoints, pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) s.points.push_back(ReadPoint(pts[i]));
    std::string fault = PolygonFault(s.points);
    if (!fault.empty()) pts.Fail("not a simple polygon: " + fault);
  } else {
    r["type"].Fail("unknown shape \"" + type + "\" (capsule, roundedRect, circle or polygon)");
  }
  return s;
}

// A board outline: a simple polygon inside the board's width and height.
std::vector<rt::Vec2> ReadOutline(const rt::JsonReader& r, const BoardData& board) {
  if (r.size() < 3 || r.size() > size_t(kMaxOutlinePoints))
    r.Fail(fmt::format("an outline has 3 to {} points, found {}", kMaxOutlinePoints, r.size()));
  std::vector<rt::Vec2> points;
  for (size_t i = 0; i < r.size(); ++i) {
    rt::Vec2 p = ReadPoint(r[i]);
    // Coordinates are relative to the board's centre, so a board 6 m wide takes x from -3 to 3;
    // the 1e-4 absorbs float rounding for points exactly on the edge.
    if (std::fabs(p.x) > board.width / 2 + 1e-4f || std::fabs(p.y) > board.height / 2 + 1e-4f)
      r[i].Fail(fmt::format("the point lies outside the board's {:.2f} x {:.2f} m", board.width, board.height));
    points.push_back(p);
  }
  std::string fault = PolygonFault(points);
  if (!fault.empty()) r.Fail("not a simple polygon: " + fault);
  return points;
}

PlateData ReadPlate(const rt::JsonReader& r) {
  PlateData p;
  r.OnlyMembers({"shape", "x", "y", "rotation", "scaleX", "scaleY", "layer", "color", "holes"});
  p.shape = ReadShape(r["shape"]);
  p.position = {r["x"].Float(-kMaxCoordinate, kMaxCoordinate), r["y"].Float(-kMaxCoordinate, kMaxCoordinate)};
  p.rotation = r.Float("rotation", 0, -360, 360);
  p.scale = {r.Float("scaleX", 1, kMinScale, kMaxScale), r.Float("scaleY", 1, kMinScale, kMaxScale)};
  p.layer = r["layer"].Int(int64_t(0), int64_t(kMaxLayer));
  p.color = ReadColor(r["color"]);
  rt::JsonReader holes = r["holes"];
  if (holes.size() > size_t(kMaxPlateHoles)) holes.Fail(fmt::format("at most {} plate holes", kMaxPlateHoles));
  for (size_t i = 0; i < holes.size(); ++i) p.holes.push_back(ReadPoint(holes[i]));
  // Plate holes sit inside the plate with a rim of material, and apart from each other.
  Polygon outline = PlateOutline(p);
  // The holes are measured with the plate's scale applied, while kPlateHoleRadius is a fixed size:
  // Level::OnInit cancels the plate's scale on the hole sprites. Shrinking a plate can therefore
  // make its holes fail here.
  std::vector<rt::Vec2> scaled = PlateHoles(p);
  for (size_t i = 0; i < scaled.size(); ++i) {
    // SignedDistance is negative inside, so the hole's centre must lie at least the hole radius
    // plus the rim deep.
    if (SignedDistance(outline, scaled[i]) > -(kPlateHoleRadius + kPlateHoleRim))
      holes[i].Fail("the plate hole does not lie inside its plate (with a rim of " +
                    fmt::format("{:.2f}", kPlateHoleRim) + " m)");
    for (size_t j = 0; j < i; ++j)
      if (rt::Vec2::Distance(scaled[i], scaled[j]) < 2 * kPlateHoleRadius + kPlateHoleRim)
        holes[i].Fail(fmt::format("the plate hole overlaps plate hole {}", j));
  }
  return p;
}

// Runs before the plates are read. BoardDistance is negative on the board, so a hole passes when
// its centre is at least kHoleRadius inside the edge.
void CheckHoles(const LevelData& level, const std::string& path) {
  const BoardData& b = level.board;
  for (size_t i = 0; i < level.holes.size(); ++i) {
    const HoleData& h = level.holes[i];
    std::string at = fmt::format("{}.holes[{}]", path, i);
    // Inside the board with room for the hole itself.
    if (BoardDistance(b, h.position) > -kHoleRadius) FailAt(at, "the hole does not lie on the board");
    for (size_t j = 0; j < i; ++j)
      if (rt::Vec2::Distance(h.position, level.holes[j].position) < kMinHoleSpacing)
        FailAt(at, fmt::format("the hole is closer than {:.2f} m to hole {}", kMinHoleSpacing, j));
    if (h.hasAdsHole && (h.hasScrew || h.hasLock)) FailAt(at + ".adsHole", "an ads hole starts empty and unlocked");
  }
}

void CheckPlatesOverHoles(const LevelData& level, const std::string& path) {
  std::vector<Link> links = LevelLinks(level);
  for (size_t p = 0; p < level.plates.size(); ++p) {
    const PlateData& plate = level.plates[p];
    std::string at = fmt::format("{}.plates[{}]", path, p);
    Polygon outline = PlateOutline(plate);
    Pose pose = InitialPose(plate);
    std::vector<rt::Vec2> plateHoles = PlateHoles(plate);
    for (size_t h = 0; h < level.holes.size(); ++h) {
      rt::Vec2 local = ToLocal(pose, level.holes[h].position);
      // Two bands are refused below: d near 0, where the point test could go either way, and d
      // near kCoverProbeRadius, where a circle of that radius around the hole would just touch the
      // edge from outside.
      float d = SignedDistance(outline, local);
      // The game links plates to screws by a point test and blocks holes by a small circle:
      // keep every hole clearly inside or clearly outside each plate.
      if (std::fabs(d) < kGeometryMargin || std::fabs(d - kCoverProbeRadius) < kGeometryMargin)
        FailAt(at, fmt::format("the plate's edge runs too close to the centre of hole {}", h));
      // An empty hole may lie under a plate that has no plate hole there, but a standing screw
      // needs one within kPlateHoleMatch of it.
      if (d < 0 && level.holes[h].hasScrew) {
        bool drawn = std::any_of(plateHoles.begin(), plateHoles.end(),
                                 [&](rt::Vec2 ph) { return rt::Vec2::Distance(ph, local) <= kPlateHoleMatch; });
        if (!drawn) FailAt(at + ".holes", fmt::format("the screw of hole {} passes through the plate, which has no plate hole there", h));
      }
    }
    std::vector<const Link*> own;
    for (const Link& l : links)
      if (l.plate == int(p)) own.push_back(&l);
    if (own.empty()) FailAt(at, "no screw of the set-up holds the plate");
    // Each link is tested, not just a lone one, because any of them can become the last screw
    // holding the plate in play, and gravity needs a lever to turn it.
    rt::Vec2 centre = Centroid(outline);
    for (const Link* l : own)
      if (rt::Vec2::Distance(l->anchor, centre) < kMinHangLever)
        FailAt(at, fmt::format("the screw of hole {} stands too near the plate's centre of mass to let it hang", l->hole));
    if (own.size() == 1) {
      // RestPose gives the pose with the plate hanging from its only anchor. The gap is measured
      // at the outline point that moves most: for a point 2 m from the screw, 1 degree off shifts
      // it about 0.035 m, past the 0.03 m allowed, while a short plate may start further askew.
      Pose rest = RestPose(outline, own[0]->anchor, level.holes[size_t(own[0]->hole)].position);
      float farEnd = 0;
      for (rt::Vec2 q : outline) farEnd = std::max(farEnd, rt::Vec2::Distance(ToWorld(rest, q), ToWorld(pose, q)));
      if (farEnd > kStartPoseTolerance)
        FailAt(at + ".rotation", fmt::format("the plate hangs on one screw, so it starts in its hanging pose (rotation {:.2f})",
                                             rest.rotation));
    }
  }
}

// Triggers count falling plates only: no plate may reach one while a screw still holds it.
void CheckTrigger(const LevelData& level, const AreaData& area, const std::string& at) {
  for (size_t p = 0; p < level.plates.size(); ++p) {
    // An area passes when it lies below the plate's reach by at least kGeometryMargin, or wholly
    // to one side of it. With a reach of 0 to 1 in x and a minY of -2, an area whose top is at
    // -1.9 must end at or left of 0, or begin at or right of 1.
    Extent reach = ReachOf(level, int(p));
    if (area.Top() > reach.minY - kGeometryMargin && area.Right() > reach.minX && area.Left() < reach.maxX)
      FailAt(at, fmt::format("plate {} can reach the area while it still hangs (it swings down to y = {:.2f})", p,
                             reach.minY));
  }
}

void CheckTriggers(const LevelData& level, const std::string& path) {
  for (size_t k = 0; k < level.keys.size(); ++k) CheckTrigger(level, level.keys[k].area, fmt::format("{}.keys[{}]", path, k));
  for (size_t k = 0; k < level.rescue.keys.size(); ++k)
    CheckTrigger(level, level.rescue.keys[k].area, fmt::format("{}.rescue.keys[{}]", path, k));
  std::string at = path + ".countingTrigger";
  CheckTrigger(level, level.countingTrigger, at);
  // The counting area must also span each plate's whole horizontal reach, so that a plate dropping
  // straight down meets it: a reach of -1 to 2 needs Left at most -1 and Right at least 2.
  for (size_t p = 0; p < level.plates.size(); ++p) {
    Extent reach = ReachOf(level, int(p));
    if (reach.minX < level.countingTrigger.Left() || reach.maxX > level.countingTrigger.Right())
      FailAt(at, fmt::format("plate {} can fall beside the area (it reaches x = {:.2f} .. {:.2f})", p, reach.minX, reach.maxX));
  }
}

}  // namespace

namespace {

LevelData ReadLevel(const rt::Json& doc, const std::string& source) {
  rt::JsonReader r(doc, source);
  LevelData level;
  level.source = source;
  r.OnlyMembers({"board", "holes", "plates", "keys", "rescue", "numberIron", "superHardTime", "countingTrigger", "solution"});

  rt::JsonReader board = r["board"];
  board.OnlyMembers({"width", "height", "cornerRadius", "outline"});
  level.board.width = board["width"].Float(1, kMaxBoardSide);
  level.board.height = board["height"].Float(1, kMaxBoardSide);
  level.board.cornerRadius = board.Float("cornerRadius", 0, 0, kMaxBoardSide);
  if (2 * level.board.cornerRadius > std::min(level.board.width, level.board.height))
    board["cornerRadius"].Fail("the corner radius is more than half the shorter side");
  if (board.Has("outline")) level.board.outline = ReadOutline(board["outline"], level.board);

  rt::JsonReader holes = r["holes"];
  if (holes.size() < 2 || holes.size() > size_t(kMaxHoles))
    holes.Fail(fmt::format("a board has 2 to {} holes, found {}", kMaxHoles, holes.size()));
  for (size_t i = 0; i < holes.size(); ++i) {
    rt::JsonReader h = holes[i];
    h.OnlyMembers({"x", "y", "screw", "lock", "adsHole"});
    HoleData hole;
    hole.position = {h["x"].Float(-kMaxCoordinate, kMaxCoordinate), h["y"].Float(-kMaxCoordinate, kMaxCoordinate)};
    hole.hasScrew = h.Bool("screw", false);
    hole.hasLock = h.Bool("lock", false);
    hole.hasAdsHole = h.Bool("adsHole", false);
    level.holes.push_back(hole);
  }
  CheckHoles(level, source);

  rt::JsonReader plates = r["plates"];
  if (plates.size() < 1 || plates.size() > size_t(kMaxPlates))
    plates.Fail(fmt::format("a level has 1 to {} plates, found {}", kMaxPlates, plates.size()));
  for (size_t i = 0; i < plates.size(); ++i) level.plates.push_back(ReadPlate(plates[i]));

  level.numberIron = r["numberIron"].Int(int64_t(0), int64_t(kMaxPlates));
  // The document states the count besides listing the plates, and the two must agree; this catches
  // a plate added or removed without updating the number.
  if (level.numberIron != int(level.plates.size()))
    r["numberIron"].Fail(fmt::format("numberIron is {} but the level has {} plates", level.numberIron, level.plates.size()));
  level.superHardTime = r.Int("superHardTime", 0, 0, kMaxSuperHardTime);

  // For each hole, the index of the key that opens it, or -1. It enforces one key per lock: if key
  // 0 names hole 4, a key 1 naming hole 4 is refused.
  std::vector<int> keyOfHole(level.holes.size(), -1);
  if (r.Has("keys")) {
    rt::JsonReader keys = r["keys"];
    for (size_t k = 0; k < keys.size(); ++k) {
      KeyData key;
      key.hole = keys[k]["hole"].Int(int64_t(0), int64_t(level.holes.size()) - 1);
      if (!level.holes[size_t(key.hole)].hasLock) keys[k]["hole"].Fail(fmt::format("hole {} has no lock", key.hole));
      if (keyOfHole[size_t(key.hole)] >= 0)
        keys[k]["hole"].Fail(fmt::format("hole {} already opens with key {}", key.hole, keyOfHole[size_t(key.hole)]));
      keyOfHole[size_t(key.hole)] = int(k);
      key.area = ReadArea(keys[k], {"hole", "x", "y", "width", "height"});
      level.keys.push_back(key);
    }
  }
  // The reverse direction: each lock needs a key. This stands outside the `keys` block so that a
  // level with locks but no "keys" member fails too.
  for (size_t h = 0; h < level.holes.size(); ++h)
    if (level.holes[h].hasLock && keyOfHole[h] < 0)
      holes[h]["lock"].Fail("no key opens this lock");

  if (r.Has("rescue")) {
    rt::JsonReader rescue = r["rescue"];
    rescue.OnlyMembers({"character", "characterScale", "keys"});
    level.isRescue = true;
    level.rescue.character = ReadPoint(rescue["character"]);
    level.rescue.characterScale = rescue.Float("characterScale", 1, 0.1, 10);
    rt::JsonReader keys = rescue["keys"];
    if (keys.size() < 1 || keys.size() > 8) keys.Fail("a rescue level has 1 to 8 rescue keys");
    for (size_t k = 0; k < keys.size(); ++k) {
      RescueKeyData key;
      key.area = ReadArea(keys[k], {"x", "y", "width", "height", "chain"});
      key.chain = ReadPoint(keys[k]["chain"]);
      level.rescue.keys.push_back(key);
    }
  }

  level.countingTrigger = ReadArea(r["countingTrigger"]);

  if (r.Has("solution")) {
    rt::JsonReader moves = r["solution"];
    if (moves.size() > size_t(kMaxSolutionMoves)) moves.Fail(fmt::format("at most {} moves", kMaxSolutionMoves));
    for (size_t i = 0; i < moves.size(); ++i) {
      rt::JsonReader m = moves[i];
      if (m.size() != 2) m.Fail("expected [from hole, to hole]");
      // Both ends must name existing holes and differ; whether the moves can be played or clear
      // the board is not tested here.
      MoveData move{m[size_t(0)].Int(int64_t(0), int64_t(level.holes.size()) - 1), m[size_t(1)].Int(int64_t(0), int64_t(level.holes.size()) - 1)};
      if (move.from == move.to) m.Fail("a move goes to another hole");
      level.solution.push_back(move);
    }
  }
  return level;
}

// A plate must start on the board, where it is drawn and fitted to the screen.
void CheckPlatesOnBoard(const LevelData& level, const std::string& path) {
  for (size_t p = 0; p < level.plates.size(); ++p) {
    const PlateData& plate = level.plates[p];
    // Positive when some part of the plate sticks out; up to kBoardEdgeSlack is let through so
    // that a plate flush with the edge passes.
    const float past = PlateReachPastBoard(level.board, plate);
    if (past > kBoardEdgeSlack)
      FailAt(fmt::format("{}.plates[{}]", path, p), fmt::format("the plate starts {:.2f} m past the board's outline", past));
  }
}

}  // namespace

// Expects a level that came from the readers, whose range checks have already run, and takes its
// error paths from level.source. One call reports one problem, as the first fault throws.
void CheckLevelGeometry(const LevelData& level) {
  CheckPlatesOnBoard(level, level.source);
  CheckPlatesOverHoles(level, level.source);
  CheckTriggers(level, level.source);
}

LevelData ParseLevel(const std::string& text, const std::string& source) { return ReadLevel(rt::ParseJson(text, source), source); }

// `source` is the name used in errors and kept in level.source, so a list level is reported as
// "hard/012.json" and not by its full path.
LevelData LoadLevelFile(const std::string& path, const std::string& source) {
  return ReadLevel(rt::ReadJsonFile(path, kMaxLevelFileBytes), source.empty() ? path : source);  // unreadable files are named by path
}

const char* LevelListFolder(LevelList list) {
  switch (list) {
    case LevelList::Normal: return "normal";
    case LevelList::Hard: return "hard";
    case LevelList::Challenge: return "challenge";
    case LevelList::SuperHard: return "superhard";
  }
  return "normal";
}

// Three digits are a minimum width: index 0 is "001.json", 41 is "042.json" and 999 is
// "1000.json".
std::string LevelFileName(int index) { return fmt::format("{:03}.json", index + 1); }

namespace {

// The index whose LevelFileName is `name` (001.json -> 0), or -1 for any other name.
int LevelIndexOfFileName(const std::string& name) {
  constexpr size_t kSuffix = 5, kPadded = 3, kMaxDigits = 9;  // ".json"; 001; within int
  if (name.size() < kPadded + kSuffix || name.compare(name.size() - kSuffix, kSuffix, ".json") != 0) return -1;
  const size_t digits = name.size() - kSuffix;
  // Keeps one name per index: "0007.json" is refused, since LevelFileName(6) writes "007.json".
  // Nine digits top out at 999999999, which fits a 32-bit int, so `number` cannot overflow.
  if (digits > kMaxDigits || (digits > kPadded && name[0] == '0')) return -1;  // zeros pad to three digits only
  int number = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    number = number * 10 + (name[i] - '0');
  }
  return number >= 1 ? number - 1 : -1;
}

}  // namespace

int CountLevelFiles(const std::string& levelsRoot, LevelList list) {
  namespace fs = std::filesystem;
  const std::string folder = LevelListFolder(list);
  const fs::path dir = fs::path(levelsRoot) / folder;
  // Given an error code, is_directory returns false for a folder that is absent or cannot be
  // queried instead of throwing, so the caller gets the message below.
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw rt::DataError(dir.string() + ": the folder of the " + folder + " levels is missing");
  // One pass over the folder: the lists run to hundreds of files and are counted at every launch,
  // so names are read as numbers rather than each number written out and looked up.
  std::vector<int> numbered;        // indices of the level files
  std::vector<std::string> others;  // other .json files
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().filename().string();
    if (const int index = LevelIndexOfFileName(name); index >= 0)
      numbered.push_back(index);
    else
      others.push_back(std::move(name));
  }
  std::sort(numbered.begin(), numbered.end());  // names in a folder are unique
  // Counts the unbroken run from index 0: files 001, 002, 003 and 005 give indices 0, 1, 2, 4 and
  // a count of 3; 005.json then joins `others` and raises the error.
  int count = 0;
  while (size_t(count) < numbered.size() && numbered[size_t(count)] == count) ++count;
  if (count == 0) throw rt::DataError((dir / LevelFileName(0)).string() + ": no levels in the list");
  // A stray file past a gap would be silently skipped: say so instead.
  for (size_t i = size_t(count); i < numbered.size(); ++i) others.push_back(LevelFileName(numbered[i]));
  // A .json file outside the run stops the count, a stray notes.json included; the alphabetically
  // first is named, so the message does not depend on directory order.
  if (!others.empty())
    throw rt::DataError(folder + "/" + *std::min_element(others.begin(), others.end()) + ": " + folder + "/" +
                        LevelFileName(count) + " is missing, so the list ends at " + LevelFileName(count - 1) +
                        " (the files are numbered from 001.json without gaps)");
  return count;
}

LevelData LoadListLevel(const std::string& levelsRoot, LevelList list, int index) {
  // The same relative name serves for opening the file and for errors: Hard with index 11 gives
  // "hard/012.json".
  const std::string source = std::string(LevelListFolder(list)) + "/" + LevelFileName(index);
  LevelData level = LoadLevelFile((std::filesystem::path(levelsRoot) / source).string(), source);
  // ReadLevel accepts a missing superHardTime as 0, because it does not know which list the level
  // belongs to; here the list is known.
  if (list == LevelList::SuperHard && level.superHardTime <= 0)
    throw rt::DataError(source + ".superHardTime: a super-hard level needs a time limit");
  return level;
}

std::vector<LevelData> LoadLevelList(const std::string& levelsRoot, LevelList list) {
  const int count = CountLevelFiles(levelsRoot, list);
  std::vector<LevelData> out;
  // CountLevelFiles has established that indices 0 to count - 1 have files; one level that fails
  // to load ends the whole call with its exception.
  for (int i = 0; i < count; ++i) out.push_back(LoadListLevel(levelsRoot, list, i));
  return out;
}

}  // namespace puzzle
