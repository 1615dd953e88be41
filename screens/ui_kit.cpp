/*
 * Builds UI nodes from the bottom up: AddNode and AddStretched create an object with a placed
 * rect, ImageOn and AddLabel put a picture or text on it, and popups, buttons, counters and badges
 * are assembled from those. Text is sized by estimate, from a glyph count and an average advance
 * per glyph, not by measuring the font. FitFont shrinks text with a wide estimate, while
 * CentreIconAndLabel places it with a typical one. No state is kept between calls; the returned
 * parts are plain pointers into the objects just created. A label has to have its rect before it
 * is fitted, and an icon button is centred after its font is final.
 */
#include "screens/ui_kit.h"

#include <algorithm>

#include "runtime/ui/ui_rect_transform.h"

namespace boltfall::kit {

namespace {

constexpr float kRibbonHeight = 150;      // reference pixels (the ribbon sprite's own height)
constexpr float kRibbonLift = 10;         // ribbon centre above the panel's top edge
constexpr float kRibbonTextLift = 12;     // the ribbon's body sits above the sprite's middle
constexpr float kCloseSize = 110;         // diameter of the close button
constexpr float kCoinAmountInset = 10;    // reference pixels kept between a coin amount and its parent's sides
constexpr float kCloseInset = 24;         // close button centre inside the panel corner
constexpr float kButtonPadding = 28;      // space between a button's edge and its icon
constexpr float kIconShare = 0.62f;       // icon height as a share of the button height
// The wide estimate serves fitting, where guessing too narrow would let text run past its line;
// the typical one below serves centring, where guessing too wide would push icon and label apart
// from the true middle.
constexpr float kBoldAdvance = 0.85f;     // widest average advance of the bold face's capitals, in ems
constexpr float kTypicalAdvance = 0.68f;  // usual advance of capitals and digits, in ems
constexpr float kIconGap = 18;            // between a button's icon and its label

// Counts code points, not bytes: in a two-byte letter such as C3 A9 the first byte counts and the
// second, of the form 10xxxxxx, does not. Counting bytes would shrink accented or non-Latin labels
// too much.
size_t Glyphs(const std::string& text) {
  size_t glyphs = 0;
  for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80;  // UTF-8 lead bytes
  return glyphs;
}

float TextWidth(const std::string& text, float fontSize) { return kTypicalAdvance * fontSize * float(Glyphs(text)); }

// Pictures let taps through by default, so icons and tags laid over a button do not block it.
// Callers that need to catch taps (dim, panel, button faces) switch raycastTarget on afterwards. A
// null sprite is allowed and gives a plain coloured area, as the dim uses; hence the check before
// its border is read.
rt::Image* ImageOn(rt::GameObject& go, rt::SpritePtr sprite, rt::Color color) {
  auto* image = go.AddComponent<rt::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  if (image->sprite && !image->sprite->border.IsZero()) image->type = rt::Image::Type::Sliced;
  return image;
}

}  // namespace

rt::GameObject* AddNode(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::Vec2 anchor,
                        rt::Vec2 position, rt::Vec2 size) {
  rt::GameObject* go = engine.CreateObject(name, &parent.transform());
  go->AddComponent<rt::RectTransform>()->Place(anchor, position, size);
  return go;
}

rt::GameObject* AddStretched(rt::Engine& engine, rt::GameObject& parent, const std::string& name) {
  rt::GameObject* go = engine.CreateObject(name, &parent.transform());
  go->AddComponent<rt::RectTransform>()->Stretch();
  return go;
}

rt::Image* AddImage(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::SpritePtr sprite,
                    rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size, rt::Color color) {
  return ImageOn(*AddNode(engine, parent, name, anchor, position, size), std::move(sprite), color);
}

rt::Image* AddIcon(rt::Engine& engine, rt::GameObject& parent, Icon icon, rt::Vec2 anchor, rt::Vec2 position,
                   float size) {
  rt::Image* image = AddImage(engine, parent, "Icon", IconSprite(icon), anchor, position, {size, size});
  image->preserveAspect = true;
  return image;
}

// The font size is taken as given; text that may be too long for its rect needs SetFitted
// afterwards.
rt::Text* AddLabel(rt::Engine& engine, rt::GameObject& parent, const std::string& name, const std::string& text,
                   float fontSize, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size, rt::Color color,
                   float outline) {
  rt::GameObject* go = AddNode(engine, parent, name, anchor, position, size);
  auto* label = go->AddComponent<rt::Text>(text, fontSize);
  label->color = color;
  label->outlineWidth = outline;
  label->outlineColor = palette::kOutline;
  return label;
}

float FitFont(const std::string& text, float width, float maxFont) {
  size_t glyphs = Glyphs(text);
  if (glyphs == 0) return maxFont;
  return std::min(maxFont, width / (kBoldAdvance * float(glyphs)));
}

// The width comes from the label's current rect, so place or resize the rect before calling this,
// and call it again after a resize. A label without a RectTransform simply gets maxFont.
void SetFitted(rt::Text& label, const std::string& text, float maxFont) {
  label.text = text;
  auto* rect = label.gameObject().GetComponent<rt::RectTransform>();
  label.fontSize = rect ? FitFont(text, rect->rect().w, maxFont) : maxFont;
}

// Zero stands for "none seen yet", and null entries are skipped in both passes, so labels missing
// from a row may be passed as they are. Fit every label first, since the sizes compared are the
// current ones. Icon buttons then need CentreIconAndLabel, because their text has become narrower.
void ShareSmallestFont(const std::vector<rt::Text*>& labels) {
  float smallest = 0;
  for (const rt::Text* label : labels)
    if (label && (smallest == 0 || label->fontSize < smallest)) smallest = label->fontSize;
  for (rt::Text* label : labels)
    if (label) label->fontSize = smallest;
}

rt::Text* AddDarkLabel(rt::Engine& engine, rt::GameObject& parent, const std::string& name, const std::string& text,
                       float fontSize, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size) {
  return AddLabel(engine, parent, name, text, fontSize, anchor, position, size, palette::kInk, 0);
}

// The offset moves the panel alone; the dim still stretches over the whole root. The ribbon takes
// 86% of the panel's width up to 860 pixels, so a 900 wide panel gets 774 and the cap takes effect
// from 1000 on.
PopupParts AddPopup(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::Vec2 size,
                    const std::string& title, rt::Vec2 offset) {
  PopupParts parts{};
  parts.root = AddStretched(engine, parent, name);
  parts.dim = AddStretched(engine, *parts.root, "Dim");
  rt::Image* dim = ImageOn(*parts.dim, nullptr, palette::kDim);
  dim->raycastTarget = true;  // nothing behind an open popup takes a tap
  parts.panel = AddNode(engine, *parts.root, "Panel", kCentre, offset, size);
  // The panel catches taps too, so touching its empty area does not reach what lies behind it.
  ImageOn(*parts.panel, PanelSprite(), rt::Color::White())->raycastTarget = true;
  parts.title = title.empty() ? nullptr : AddRibbon(engine, *parts.panel, title, std::min(size.x * 0.86f, 860.f));
  return parts;
}

// With its centre 10 above the edge and a height of 150, the ribbon rises 85 pixels over the panel
// and covers its top 65; panel content has to start below that.
rt::Text* AddRibbon(rt::Engine& engine, rt::GameObject& panel, const std::string& title, float width) {
  rt::Image* ribbon = AddImage(engine, panel, "Ribbon", RibbonSprite(), kTop,
                               {0, kRibbonLift}, {width, kRibbonHeight});
  rt::Text* label = AddLabel(engine, ribbon->gameObject(), "Title", title, kTitleFont, kCentre, {0, kRibbonTextLift},
                             {width - 2 * kRibbonBorder + 60, kRibbonHeight * 0.6f}, rt::Color::White(), 6);
  SetFitted(*label, title, kTitleFont);
  return label;
}

rt::Image* AddWell(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::Vec2 anchor,
                   rt::Vec2 position, rt::Vec2 size) {
  return AddImage(engine, parent, name, WellSprite(), anchor, position, size);
}

// Builds the label-only button first, then adds the icon, narrows the label's rect to the space
// left, refits the text and centres the pair. For a 400 x 120 button the icon is 74.4 high and the
// label keeps 400 - 56 - 74.4 - 18 = 251.6.
ButtonParts AddButton(rt::Engine& engine, rt::GameObject& parent, const std::string& name, ButtonStyle style,
                      const std::string& label, Icon icon, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size) {
  ButtonParts parts = AddButton(engine, parent, name, style, label, anchor, position, size);
  float iconSize = size.y * kIconShare;
  // This left-edge position is final only when there is no label; otherwise CentreIconAndLabel
  // moves the icon.
  parts.icon = AddIcon(engine, *parts.go, icon, kCentre, {-size.x / 2 + kButtonPadding + iconSize / 2, 6}, iconSize);
  if (parts.label) {
    auto* rect = parts.label->gameObject().GetComponent<rt::RectTransform>();
    rect->Place(kCentre, {0, 6}, {size.x - 2 * kButtonPadding - iconSize - kIconGap, size.y * 0.7f});
    SetFitted(*parts.label, label, std::min(kButtonFont, size.y * 0.42f));
    CentreIconAndLabel(parts);
  }
  return parts;
}

// Treats icon, gap and estimated text as one group around the button's middle. On a 400 x 120
// button with "PLAY" at font 50.4 the text is about 137 wide and the group 229.5, so the icon's
// centre goes to -77.5 and the label's to 46.2. Does nothing unless both icon and label exist.
void CentreIconAndLabel(const ButtonParts& parts) {
  if (!parts.icon || !parts.label) return;
  const rt::Vec2 size = parts.go->GetComponent<rt::RectTransform>()->sizeDelta;
  // Icon size and room repeat the formulas of the icon form of AddButton; change both together, or
  // the text is centred for a different width than it was fitted to.
  const float iconSize = size.y * kIconShare;
  const float room = size.x - 2 * kButtonPadding - iconSize - kIconGap;
  // The label's width is the estimate its font was fitted to.
  const float textWidth = std::min(room, TextWidth(parts.label->text, parts.label->fontSize));
  const float group = iconSize + kIconGap + textWidth;
  parts.icon->gameObject().GetComponent<rt::RectTransform>()->Place(kCentre, {-group / 2 + iconSize / 2, 6},
                                                                    {iconSize, iconSize});
  // The rect keeps the whole room (text is centred in it, so an estimate too small never wraps).
  parts.label->gameObject().GetComponent<rt::RectTransform>()->Place(kCentre, {group / 2 - textWidth / 2, 6},
                                                                     {room, size.y * 0.7f});
}

ButtonParts AddButton(rt::Engine& engine, rt::GameObject& parent, const std::string& name, ButtonStyle style,
                      const std::string& label, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size) {
  ButtonParts parts{};
  parts.go = AddNode(engine, parent, name, anchor, position, size);
  parts.face = ImageOn(*parts.go, ButtonSprite(style), rt::Color::White());
  // ImageOn left this off; the face is the part of the button that receives the tap.
  parts.face->raycastTarget = true;
  parts.button = parts.go->AddComponent<rt::Button>();
  if (!label.empty()) {
    // The face's lip takes the bottom few pixels: the label sits a little above the middle.
    parts.label = AddLabel(engine, *parts.go, "Label", label, kButtonFont, kCentre, {0, 6},
                           {size.x - 2 * kButtonPadding, size.y * 0.7f});
    // The font is also held to 42% of the height, which is the tighter limit on buttons lower than
    // about 124 pixels (52 / 0.42).
    SetFitted(*parts.label, label, std::min(kButtonFont, size.y * 0.42f));
  }
  return parts;
}

// A caption makes the glyph smaller and lifts it to free the lower part of the face: at diameter
// 150 the glyph goes from 75 to 63 pixels and its centre from 6 to 15 above the middle, with the
// caption centred 30 below.
ButtonParts AddRoundButton(rt::Engine& engine, rt::GameObject& parent, const std::string& name, ButtonStyle style,
                           Icon icon, rt::Vec2 anchor, rt::Vec2 position, float diameter,
                           const std::string& caption) {
  ButtonParts parts{};
  parts.go = AddNode(engine, parent, name, anchor, position, {diameter, diameter});
  parts.face = ImageOn(*parts.go, RoundButtonSprite(style), rt::Color::White());
  parts.face->raycastTarget = true;
  parts.button = parts.go->AddComponent<rt::Button>();
  float glyph = diameter * (caption.empty() ? 0.5f : 0.42f);
  parts.icon = AddIcon(engine, *parts.go, icon, kCentre, {0, caption.empty() ? diameter * 0.04f : diameter * 0.1f},
                       glyph);
  if (!caption.empty()) {
    parts.label = AddLabel(engine, *parts.go, "Caption", caption, diameter * 0.17f, kCentre, {0, -diameter * 0.2f},
                           {diameter * 0.84f, diameter * 0.22f}, rt::Color::White(), 3);
    // Long captions shrink to the face: at diameter 150, seven glyphs in 126 pixels get about 21
    // instead of 25.5.
    SetFitted(*parts.label, caption, diameter * 0.17f);
  }
  return parts;
}

// The centre sits 24 pixels inside both edges, so the 110 wide circle sticks out 31 past the
// corner's sides.
ButtonParts AddCloseButton(rt::Engine& engine, rt::GameObject& panel) {
  ButtonParts parts = AddRoundButton(engine, panel, "CloseBtn", ButtonStyle::Danger, Icon::Close, {1, 1},
                                     {-kCloseInset, -kCloseInset}, kCloseSize);
  return parts;
}

// The tag's centre lies a fifth of its size inside the corner, so a 64 pixel tag overhangs by
// about 19. Neither tag nor icon catches taps, so the button still works beneath them.
rt::GameObject* AddAdMark(rt::Engine& engine, rt::GameObject& button, float size) {
  rt::Image* tag = AddImage(engine, button, "AdMark", RoundButtonSprite(ButtonStyle::Ads), {0, 1},
                            {size * 0.2f, -size * 0.2f}, {size, size});
  AddIcon(engine, tag->gameObject(), Icon::Ad, kCentre, {0, size * 0.03f}, size * 0.6f);
  return &tag->gameObject();
}

// The coin is larger than the pill on purpose of layout: 112 against 96, so it stands out 8 pixels
// above and below and about 17 at the left. The text is moved right to clear it and starts at "0"
// until the caller writes a balance.
CounterParts AddCoinCounter(rt::Engine& engine, rt::GameObject& parent, rt::Vec2 anchor, rt::Vec2 position,
                            float width) {
  constexpr float kHeight = 96, kCoin = 112;
  CounterParts parts{};
  rt::Image* pill = AddImage(engine, parent, "CoinCounter", PillSprite(), anchor, position, {width, kHeight});
  parts.go = &pill->gameObject();
  parts.icon = AddIcon(engine, *parts.go, Icon::Coin, {0, 0.5f}, {kCoin * 0.35f, 0}, kCoin);
  parts.text = AddLabel(engine, *parts.go, "CoinText", "0", 54, kCentre, {kCoin * 0.3f, 0},
                        {width - kCoin * 0.9f, kHeight});
  return parts;
}

CounterParts AddCoinAmount(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::Vec2 anchor,
                           rt::Vec2 position, float height, const std::string& amount, bool dark) {
  CounterParts parts{};
  // No wider than the parent leaves room for: the coin stays inside a narrow card.
  float width = height * 4.2f;
  // A parent without a rect, or with no width yet, sets no limit. At height 60 the width is 252,
  // but a 200 wide parent cuts it to 180, leaving 120 for the amount beside the coin.
  if (const auto* room = parent.GetComponent<rt::RectTransform>(); room && room->rect().w > 0)
    width = std::min(width, room->rect().w - kCoinAmountInset * 2);
  parts.go = AddNode(engine, parent, name, anchor, position, {width, height});
  parts.icon = AddIcon(engine, *parts.go, Icon::Coin, {0, 0.5f}, {height / 2, 0}, height);
  parts.text = dark ? AddDarkLabel(engine, *parts.go, "Amount", amount, height * 0.7f, kCentre, {height / 2, 0},
                                   {width - height, height})
                    : AddLabel(engine, *parts.go, "Amount", amount, height * 0.7f, kCentre, {height / 2, 0},
                               {width - height, height});
  // Left alignment keeps the number next to the coin however short it is.
  parts.text->alignment = rt::TextAlign::Left;
  return parts;
}

// The centre is a quarter of the size inside the corner, so a 64 pixel badge overhangs by 16 on
// both sides.
BadgeParts AddBadge(rt::Engine& engine, rt::GameObject& owner, BadgeKind kind, float size, const std::string& text) {
  ButtonStyle style = kind == BadgeKind::Add ? ButtonStyle::Primary : ButtonStyle::Danger;
  rt::Image* dot = AddImage(engine, owner, "Badge", RoundButtonSprite(style), {1, 1}, {-size * 0.25f, -size * 0.25f},
                            {size, size});
  BadgeParts parts{&dot->gameObject(), nullptr};
  // Only Count shows the caller's text; Alert and Add ignore it.
  std::string shown = kind == BadgeKind::Alert ? "!" : kind == BadgeKind::Add ? "+" : text;
  parts.text = AddLabel(engine, *parts.go, "BadgeText", shown, size * 0.55f, kCentre, {0, size * 0.04f},
                        {size, size * 0.8f}, rt::Color::White(), 3);
  return parts;
}

}  // namespace boltfall::kit
