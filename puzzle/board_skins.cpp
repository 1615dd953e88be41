/*
 * Turns the catalogue's two card lists into skin tables, with the entries in card order, so an
 * index into a list also fits its table. Both builders take sprites and head pose from the same
 * template; they differ in the colour they lighten and the height of the head.
 */
#include "puzzle/board_skins.h"

#include "catalogue/game_config.h"
#include "puzzle/board_art.h"

namespace boltfall {

namespace {

// Head node pose of every skin: 0.2 scale, centred on the screw.
constexpr rt::Vec2 kSkinHeadScale{0.2f, 0.2f};
// Special heads sit a little higher and lift their strokes with them, metres.
constexpr float kSpecialHeadLift = 0.02f;

template <class T>
T MakeType(const CardData& card, rt::Vec2 pos) {
  T type;
  type.spriteScrew = ScrewHeadSprite(card.look);
  type.spriteScrewPins = ScrewShaftSprite();
  type.spriteStroke1 = ScrewStrokeSprite();
  type.spriteStroke2 = ScrewStrokeSprite();
  type.scaleScrew = kSkinHeadScale;
  type.posScrew = pos;
  return type;
}

}  // namespace

ScrewTypes MakeScrewTypes(const GameConfig& config) {
  ScrewTypes table;
  for (const CardData& card : config.screwCardData.allCardDatas) {
    ScrewType type = MakeType<ScrewType>(card, {0, 0});
    // Each channel goes 35% of its way to white: 0.2 becomes 0.2 + 0.35 * 0.8 = 0.48.
    type.colorPins = rt::Color::Lerp(card.cardColor, rt::Color::White(), 0.35f);
    table.screwTypes.push_back(type);
  }
  // Keeps index 0 valid when the catalogue has no cards. The special table has no such entry and
  // can come back empty.
  if (table.screwTypes.empty()) {
    CardData plain;
    plain.look = DefaultScrewLook();
    table.screwTypes.push_back(MakeType<ScrewType>(plain, {0, 0}));
  }
  return table;
}

ScrewSpecicalTypes MakeScrewSpecicalTypes(const GameConfig& config) {
  ScrewSpecicalTypes table;
  for (const CardData& card : config.screwSpecialCardData.allCardDatas) {
    ScrewSpecicalType type = MakeType<ScrewSpecicalType>(card, {0, kSpecialHeadLift});
    type.color = rt::Color::Lerp(card.look.base, rt::Color::White(), 0.35f);
    table.screwSpecicalTypes.push_back(type);
  }
  return table;
}

}  // namespace boltfall
