/*
 * Turns a level into JSON text by appending section after section to one string, then writes that
 * text to disk. Small helpers format points, areas, shapes and colours; coordinates and sizes go
 * through Num and so have at most three decimals. The solution is always written and comes last
 * without a comma; each section before it ends with one, so the optional keys and rescue can drop
 * out without breaking the JSON.
 */
#include "tools/lib/level_writer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <stdexcept>

namespace tools {

using namespace puzzle;

namespace {

// Millimetres and thousandths of a degree are finer than any board needs.
std::string Num(float v) {
  // Rounded before formatting so that tiny negatives such as -0.0004 become a zero the next line
  // can catch; formatted directly they would print as -0.000.
  double r = std::round(double(v) * 1000.0) / 1000.0;
  if (r == 0) r = 0;  // no "-0"
  // Three decimals always put a point in the text, so stripping zeros stops there at the latest:
  // 1.500 becomes 1.5 and 100.000 becomes 100, not 1.
  std::string s = fmt::format("{:.3f}", r);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Point(rt::Vec2 p) { return "[" + Num(p.x) + ", " + Num(p.y) + "]"; }

std::string Area(const AreaData& a) {
  // No braces here: callers add their own and put members such as hole or chain beside these.
  return fmt::format("\"x\": {}, \"y\": {}, \"width\": {}, \"height\": {}", Num(a.center.x), Num(a.center.y),
                     Num(a.size.x), Num(a.size.y));
}

std::string Shape(const PlateShape& s) {
  switch (s.kind) {
    case ShapeKind::Capsule: return fmt::format("{{\"type\": \"capsule\", \"length\": {}, \"radius\": {}}}", Num(s.length), Num(s.radius));
    case ShapeKind::RoundedRect:
      return fmt::format("{{\"type\": \"roundedRect\", \"width\": {}, \"height\": {}, \"cornerRadius\": {}}}", Num(s.width),
                         Num(s.height), Num(s.cornerRadius));
    case ShapeKind::Circle: return fmt::format("{{\"type\": \"circle\", \"radius\": {}}}", Num(s.radius));
    case ShapeKind::Polygon: {
      std::string pts;
      for (size_t i = 0; i < s.points.size(); ++i) pts += (i ? ", " : "") + Point(s.points[i]);
      return "{\"type\": \"polygon\", \"points\": [" + pts + "]}";
    }
  }
  return "{}";
}

std::string Hex(const rt::Color& c) {
  // Clamping keeps each channel within 0 to 255 and so within two hex digits: 0.5 gives 127.5,
  // rounded to 128, written 80.
  auto ch = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return fmt::format("#{:02X}{:02X}{:02X}", ch(c.r), ch(c.g), ch(c.b));
}

}  // namespace

std::string LevelToJson(const LevelData& level) {
  std::string o = "{\n";
  const BoardData& b = level.board;
  std::string outline;
  for (size_t i = 0; i < b.outline.size(); ++i) outline += (i ? ", " : "") + Point(b.outline[i]);
  o += fmt::format("  \"board\": {{\"width\": {}, \"height\": {}, \"cornerRadius\": {}{}}},\n", Num(b.width), Num(b.height),
                   Num(b.cornerRadius), outline.empty() ? "" : ", \"outline\": [" + outline + "]");
  o += "  \"holes\": [\n";
  for (size_t i = 0; i < level.holes.size(); ++i) {
    const HoleData& h = level.holes[i];
    // The object stays open for the flags, which are written only when true; the end of the loop
    // closes it, with no comma after the last hole.
    o += fmt::format("    {{\"x\": {}, \"y\": {}", Num(h.position.x), Num(h.position.y));
    if (h.hasScrew) o += ", \"screw\": true";
    if (h.hasLock) o += ", \"lock\": true";
    if (h.hasAdsHole) o += ", \"adsHole\": true";
    o += i + 1 < level.holes.size() ? "},\n" : "}\n";
  }
  o += "  ],\n  \"plates\": [\n";
  for (size_t i = 0; i < level.plates.size(); ++i) {
    const PlateData& p = level.plates[i];
    std::string holes;
    for (size_t k = 0; k < p.holes.size(); ++k) holes += (k ? ", " : "") + Point(p.holes[k]);
    o += fmt::format(
        "    {{\"shape\": {},\n     \"x\": {}, \"y\": {}, \"rotation\": {}, \"scaleX\": {}, \"scaleY\": {}, \"layer\": {}, "
        "\"color\": \"{}\",\n     \"holes\": [{}]}}{}\n",
        Shape(p.shape), Num(p.position.x), Num(p.position.y), Num(p.rotation), Num(p.scale.x), Num(p.scale.y), p.layer,
        Hex(p.color), holes, i + 1 < level.plates.size() ? "," : "");
  }
  o += "  ],\n";
  if (!level.keys.empty()) {
    o += "  \"keys\": [\n";
    for (size_t k = 0; k < level.keys.size(); ++k)
      o += fmt::format("    {{\"hole\": {}, {}}}{}\n", level.keys[k].hole, Area(level.keys[k].area),
                       k + 1 < level.keys.size() ? "," : "");
    o += "  ],\n";
  }
  if (level.isRescue) {
    const RescueData& r = level.rescue;
    o += fmt::format("  \"rescue\": {{\"character\": {}, \"characterScale\": {}, \"keys\": [\n", Point(r.character),
                     Num(r.characterScale));
    for (size_t k = 0; k < r.keys.size(); ++k)
      o += fmt::format("    {{{}, \"chain\": {}}}{}\n", Area(r.keys[k].area), Point(r.keys[k].chain), k + 1 < r.keys.size() ? "," : "");
    o += "  ]},\n";
  }
  o += fmt::format("  \"numberIron\": {},\n", level.numberIron);
  o += fmt::format("  \"superHardTime\": {},\n", level.superHardTime);
  o += fmt::format("  \"countingTrigger\": {{{}}},\n", Area(level.countingTrigger));
  std::string moves;
  for (size_t i = 0; i < level.solution.size(); ++i)
    moves += fmt::format("{}[{}, {}]", i ? ", " : "", level.solution[i].from, level.solution[i].to);
  o += "  \"solution\": [" + moves + "]\n}\n";
  return o;
}

void WriteLevelFile(const LevelData& level, const std::string& path) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  // Binary mode keeps the line ends as they are in the text on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error(path + ": cannot be written");
  out << LevelToJson(level);
  // Text can still sit in the stream's buffer after the insertion; flushing here brings out a late
  // error, such as a full disk, which the destructor would swallow.
  if (!out.flush()) throw std::runtime_error(path + ": write failed");
}

}  // namespace tools
