/*
 * Draws a level straight from its data into an image, without building a scene. Sizes in metres
 * are multiplied by one scale, chosen so that the board and its margins fill the asked width. The
 * order of drawing decides what covers what: board, holes, plates from the lowest layer up, then
 * screws.
 */
#include "meta/level_preview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "puzzle/board_art.h"
#include "puzzle/level_geometry.h"
#include "puzzle/plate_marks.h"
#include "runtime/render/art_image.h"

namespace boltfall {

namespace {

constexpr float kMarginMetres = 0.25f;   // clear space around the board, for its shadow
const rt::Color kShadow(0, 0, 0, 0.35f);
const rt::Color kHoleRim(1, 1, 1, 0.25f);
const rt::Color kScrewRim = rt::Color::Rgb(0x6B7280);

}  // namespace

rt::SpritePtr LevelPreviewSprite(const puzzle::LevelData& level, int widthPx) {
  const puzzle::BoardData& board = level.board;
  // A board 5 m wide drawn at 520 pixels gets 520 / 5.5, about 94.5 pixels per metre.
  const float ppm = float(widthPx) / (board.width + 2 * kMarginMetres);  // pixels per metre
  const int heightPx = int(std::ceil((board.height + 2 * kMarginMetres) * ppm));
  const rt::Vec2 centre{float(widthPx) / 2, float(heightPx) / 2};
  // World y grows upwards and image y downwards, hence the negative scale. The world origin lands
  // in the middle of the image, where the board is drawn too.
  const rt::Affine2 toPixels{ppm, 0, 0, -ppm, centre.x, centre.y};
  auto px = [&](rt::Vec2 world) { return toPixels.Apply(world); };

  rt::ArtImage image(widthPx, heightPx);
  const SkinLook boardLook = DefaultBoardLook(), holeLook = DefaultHoleLook(), screwLook = DefaultScrewLook();
  const rt::Rect boardRect{centre.x - board.width * ppm / 2, centre.y - board.height * ppm / 2, board.width * ppm,
                           board.height * ppm};
  const rt::Shape boardShape = BoardShape(board, toPixels);
  image.Shadow(boardShape, {0, 0.06f * ppm}, 0.12f * ppm, kShadow);
  image.Fill(boardShape, rt::Paint::Linear({0, boardRect.y}, {0, boardRect.y + boardRect.h}, boardLook.base,
                                           boardLook.shade));
  image.Rim(boardShape, 0.05f * ppm, rt::Color::Lerp(boardLook.shade, rt::Color(0, 0, 0, 1), 0.3f));

  const float holeR = puzzle::kHoleRadius * ppm;
  for (const puzzle::HoleData& hole : level.holes) {
    const rt::Vec2 c = px(hole.position);
    image.Fill(rt::Shape::Circle(c, holeR), holeLook.shade);
    image.Rim(rt::Shape::Circle(c, holeR), 0.03f * ppm, kHoleRim);
  }

  // Lower layers first so upper plates cover them, as on the board.
  std::vector<const puzzle::PlateData*> plates;
  for (const puzzle::PlateData& plate : level.plates) plates.push_back(&plate);
  // Stable, so plates of the same layer keep their order in the level data.
  std::stable_sort(plates.begin(), plates.end(), [](auto* a, auto* b) { return a->layer < b->layer; });
  for (const puzzle::PlateData* plate : plates) {
    const puzzle::Pose pose = puzzle::InitialPose(*plate);
    std::vector<rt::Vec2> outline;
    // Outline points are in the plate's own space: the starting pose takes them into the world, px
    // from there to pixels.
    for (rt::Vec2 p : puzzle::PlateOutline(*plate)) outline.push_back(px(puzzle::ToWorld(pose, p)));
    rt::Shape body = rt::Shape::Polygon(outline);
    // The holes are cut out before anything is painted, so the shadow, the fill and the rim all
    // follow the pierced shape and what lies below shows through.
    for (rt::Vec2 h : puzzle::PlateHoles(*plate))
      body = body.Subtract(rt::Shape::Circle(px(puzzle::ToWorld(pose, h)), puzzle::kPlateHoleRadius * ppm));
    image.Shadow(body, {0.02f * ppm, 0.05f * ppm}, 0.06f * ppm, kShadow);
    image.Fill(body, plate->color.WithAlpha(0.85f));
    // The mark is placed in the plate's own space, so it gets both steps as one matrix: the pose
    // first, then the mapping to pixels.
    PaintPlateMark(image, body, *plate, toPixels * rt::Affine2::Trs(pose.position, pose.rotation, {1, 1}));
    image.Rim(body, 0.03f * ppm, rt::Color::Lerp(plate->color, rt::Color(0, 0, 0, 1), 0.45f));
  }

  // Nine tenths of the board hole's radius keeps the head inside the hole.
  const float screwR = puzzle::kHoleRadius * 0.9f * ppm;
  for (const puzzle::HoleData& hole : level.holes) {
    if (!hole.hasScrew) continue;
    const rt::Vec2 c = px(hole.position);
    const rt::Shape head = rt::Shape::Circle(c, screwR);
    image.Shadow(head, {0, 0.03f * ppm}, 0.04f * ppm, kShadow);
    // The gradient is centred a third of the radius to the left and up, as if the light came from
    // there.
    image.Fill(head, rt::Paint::Radial(c - rt::Vec2(screwR / 3, screwR / 3), screwR * 1.4f, screwLook.base,
                                       screwLook.shade));
    image.Rim(head, 0.02f * ppm, kScrewRim);
    image.Fill(rt::Shape::Capsule(c - rt::Vec2(screwR * 0.5f, 0), c + rt::Vec2(screwR * 0.5f, 0), 0.025f * ppm),
               screwLook.accent);
  }
  return std::move(image).ToSprite("level_preview");
}

std::vector<rt::SpritePtr> LevelPreviewSprites(const std::vector<puzzle::LevelData>& levels, int widthPx) {
  std::vector<rt::SpritePtr> out;
  out.reserve(levels.size());
  for (const puzzle::LevelData& level : levels) out.push_back(LevelPreviewSprite(level, widthPx));
  return out;
}

}  // namespace boltfall
