// The procedural pictures shared by every screen and popup: the palette, nine-sliced panels and
// button faces, and a set of icons. Each sprite is rasterised once per process on first use and
// shared afterwards (sprites are immutable).
#pragma once
#include "catalogue/card_data.h"
#include "runtime/core/math.h"
#include "runtime/render/sprite.h"

namespace boltfall::kit {

// ---- Palette
namespace palette {
inline constexpr rt::Color kInk = rt::Color::Rgb(0x1E2A44);        // dark text on light faces
inline constexpr rt::Color kInkSoft = rt::Color::Rgb(0x5A6B88);    // secondary text on light faces
inline constexpr rt::Color kOutline = rt::Color::Rgb(0x14203A);    // outline of light text
inline constexpr rt::Color kPanelTop = rt::Color::Rgb(0xFDFBF4);   // popup panel face
inline constexpr rt::Color kPanelBottom = rt::Color::Rgb(0xE9E2CF);
inline constexpr rt::Color kPanelRim = rt::Color::Rgb(0x2E3F63);
inline constexpr rt::Color kWell = rt::Color::Rgb(0xD9D1BC);       // sunken areas inside a panel
inline constexpr rt::Color kRibbonTop = rt::Color::Rgb(0xFF8A4C);  // title ribbon
inline constexpr rt::Color kRibbonBottom = rt::Color::Rgb(0xE2522B);
inline constexpr rt::Color kGold = rt::Color::Rgb(0xFFC83D);
inline constexpr rt::Color kGoldDark = rt::Color::Rgb(0xD98A12);
inline constexpr rt::Color kBadge = rt::Color::Rgb(0xF0413A);
inline constexpr rt::Color kDim = rt::Color(0.03f, 0.05f, 0.10f, 0.72f);  // behind popups
inline constexpr rt::Color kBarDark = rt::Color(0.05f, 0.08f, 0.16f, 0.55f);  // pills over the board
}  // namespace palette

// ---- Button faces: a rounded face with a darker lip below and a gloss on top, nine-sliced.
enum class ButtonStyle {
  Primary,    // green: claim, continue
  Secondary,  // blue: ordinary actions, round tool buttons
  Ads,        // violet: actions paid by a rewarded advertisement
  Warning,    // orange: restart, try again
  Danger,     // red: close, leave
  Grey,       // neutral
};

// Nine-sliced face of a button (border kButtonBorder texture pixels on every side).
rt::SpritePtr ButtonSprite(ButtonStyle style);
inline constexpr float kButtonBorder = 44;
// A round face of a button, drawn whole (for round tool buttons and the close button).
rt::SpritePtr RoundButtonSprite(ButtonStyle style);

// Nine-sliced popup panel: light face, dark rim, soft inner shade (border kPanelBorder).
rt::SpritePtr PanelSprite();
inline constexpr float kPanelBorder = 64;
// How far in from the panel's rect its light face begins (its shadow and dark rim lie outside it).
inline constexpr float kPanelRim = 16;
// Nine-sliced sunken well inside a panel (bars, progress tracks, info boxes); border kWellBorder.
rt::SpritePtr WellSprite();
inline constexpr float kWellBorder = 30;
// Nine-sliced dark translucent pill for counters over the board; border kPillBorder.
rt::SpritePtr PillSprite();
inline constexpr float kPillBorder = 40;
// Nine-sliced title ribbon with folded tails; border kRibbonBorder left and right.
rt::SpritePtr RibbonSprite();
inline constexpr float kRibbonBorder = 90;
// A soft round glow (white centre fading out), tinted by the image colour: rays behind rewards.
rt::SpritePtr GlowSprite();
// Sun rays (alternating wedges), tinted by the image colour: celebration backdrops.
rt::SpritePtr RaysSprite();
// A plain white rounded bar with round ends (fills, tracks); nine-sliced, border kBarBorder.
rt::SpritePtr BarSprite();
inline constexpr float kBarBorder = 24;
// The same bar drawn at its shown size (reference pixels), for horizontal fills: its round ends
// are its slices, so a fill grows as a bar with both ends round, never a stretched lens.
rt::SpritePtr BarFillSprite(rt::Vec2 size);

// ---- Icons, each drawn on a clear square; white glyphs are meant to be tinted or put on faces.
enum class Icon {
  Coin,         // gold coin (coloured)
  Ad,           // white video box with a play mark
  Drill,        // coloured drill
  Screw,        // coloured screw
  Hint,         // coloured light bulb
  Shop,         // white shopping bag
  Settings,     // white gear
  Restart,      // white circular arrow
  Skip,         // white fast-forward
  Back,         // white arrow to the left
  Heart,        // red heart (coloured)
  HeartBroken,  // broken red heart (coloured)
  Clock,        // white stopwatch
  Star,         // gold star (coloured)
  StarOff,      // grey star (coloured)
  Plus,         // white plus
  Close,        // white cross
  Check,        // white tick
  Lock,         // white padlock
  Gift,         // coloured gift box
  Music,        // white note
  Sound,        // white speaker
  Vibrate,      // white phone with shake marks
  Play,         // white triangle
};
rt::SpritePtr IconSprite(Icon icon);

// ---- Skin previews of catalogue cards (shop cards, reward panels)
// The card's picture: a screw head for screw cards, a plate or board tile for the others.
rt::SpritePtr SkinCardSprite(const CardData& card);
// The frame around a card's picture, in the look's shade colour.
rt::SpritePtr SkinFrameSprite(const CardData& card);
// A white screw shaft with its thread, to be tinted with the card's cardColor.
rt::SpritePtr ScrewThreadSprite();

}  // namespace boltfall::kit
