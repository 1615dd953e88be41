// Pure geometry of plates: outlines, coverage of board holes, plate holes and the pose a plate
// comes to rest in when it hangs on one screw. No scene objects: the loader, the level tools and
// the plate builder share it. Plate coordinates here have the plate's scale baked in, so a pose
// is only a position and a rotation.
#pragma once
#include "runtime/core/math.h"

#include <string>
#include <vector>

namespace puzzle {

struct BoardData;
struct PlateData;
struct LevelData;
struct AreaData;

// Radius of the circle around a hole centre that a plate must overlap to cover the hole, metres.
// The game's physics queries and the rules model both use it.
constexpr float kCoverProbeRadius = 0.05f;

// The cover/enter rule: a screw may enter an empty hole when every plate covering it shows a plate
// hole of its own there (so also when nothing covers it). Counts are of plates over one hole.
constexpr bool ScrewMayEnter(int coveringPlates, int platesShowingAHole) {
  return coveringPlates == platesShowingAHole;
}
// Radius of a plate hole (drawn and as the plate-hole collider), metres; not scaled with the plate.
constexpr float kPlateHoleRadius = 0.16f;
// Plate material kept around every plate hole, metres.
constexpr float kPlateHoleRim = 0.06f;
// Radius of a board hole, metres.
constexpr float kHoleRadius = 0.2f;
// Distance within which a plate hole counts as drawn at a screw of the set-up, metres.
constexpr float kPlateHoleMatch = 0.03f;
// Band around every coverage and alignment threshold inside which real physics could decide
// either way; boards must keep their holes out of it, metres.
constexpr float kGeometryMargin = 0.04f;
// Shortest lever from a hanging screw to the plate's centre of mass that settles reliably, metres.
constexpr float kMinHangLever = 0.15f;
// Arc segments per quarter circle when rounded shapes are turned into outlines.
constexpr int kArcSegmentsPerQuarter = 6;

using Polygon = std::vector<rt::Vec2>;

// Where a plate is: the world position of its origin and its rotation in degrees (counter-clockwise).
struct Pose {
  rt::Vec2 position;
  float rotation = 0;
};

rt::Vec2 ToWorld(const Pose& pose, rt::Vec2 local);
rt::Vec2 ToLocal(const Pose& pose, rt::Vec2 world);

// The board's outline, counter-clockwise: its polygon, or its rounded rectangle.
Polygon BoardOutline(const BoardData& board);
// Distance from a point to the board's edge, negative on the board.
float BoardDistance(const BoardData& board, rt::Vec2 point);
// How far the plate's starting outline reaches past the board's edge (negative: how far inside it
// stays), tested along its edges, which can cross a concave part of the board between corners.
float PlateReachPastBoard(const BoardData& board, const PlateData& plate);

// The plate's outline, counter-clockwise, in plate coordinates with the plate's scale applied.
Polygon PlateOutline(const PlateData& plate);
// The plate's holes in the same coordinates (scale applied to their positions).
std::vector<rt::Vec2> PlateHoles(const PlateData& plate);
Pose InitialPose(const PlateData& plate);

double SignedArea(const Polygon& polygon);  // positive when counter-clockwise
rt::Vec2 Centroid(const Polygon& polygon);  // area centroid: the centre of mass of a flat plate
// Distance from a point to the outline, negative inside.
float SignedDistance(const Polygon& polygon, rt::Vec2 point);
// Empty when the polygon is simple (no crossing edges, no repeated or collinear corners, some
// area); otherwise what is wrong with it.
std::string PolygonFault(const Polygon& polygon);
// Splits a simple polygon (either winding) into convex counter-clockwise pieces of at most
// `maxVertices` corners each, so physics engines that take only convex shapes can build it.
std::vector<Polygon> ConvexPieces(const Polygon& polygon, int maxVertices = 8);

// The pose in which a plate hanging on a screw at `pivot` comes to rest: its point `anchor`
// (plate coordinates) on the pivot and its centre of mass straight below it.
Pose RestPose(const Polygon& outline, rt::Vec2 anchor, rt::Vec2 pivot);

// How one plate in one pose meets one board hole.
enum class Coverage { Free, Aligned, Blocking };
struct HoleCoverage {
  Coverage coverage = Coverage::Free;
  bool ambiguous = false;  // within kGeometryMargin of a threshold
};
HoleCoverage CoverageOf(const Polygon& outline, const std::vector<rt::Vec2>& plateHoles, const Pose& pose,
                        rt::Vec2 holeCentre);

// Axis-aligned extent of a plate in a pose, world metres.
struct Extent {
  float minX, maxX, minY, maxY;
};
Extent ExtentOf(const Polygon& outline, const Pose& pose);
// Whether a plate falling straight down with this horizontal span passes through the area: key and
// rescue key triggers catch any plate that overlaps them.
bool FallMeetsArea(float minX, float maxX, const AreaData& area);

// A link of the set-up: a screw of the set-up standing inside a plate. `anchor` is the screw's
// position in plate coordinates.
struct Link {
  int plate = 0;
  int hole = 0;
  rt::Vec2 anchor;
};
// Every link of a level in plate order, then hole order (the order the game builds them).
std::vector<Link> LevelLinks(const LevelData& level);

// World area a plate can sweep while it hangs on any of its links (a disk per link) or lies in its
// starting pose. Triggers must stay outside it so only falling plates reach them.
Extent ReachOf(const LevelData& level, int plate);

}  // namespace puzzle
