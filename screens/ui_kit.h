// The look kit of every screen and popup: builders that add ready-styled UI objects (dimmed
// background, rounded panel with a title ribbon, buttons with icon and label, coin icon and
// counter, badges, close button) under a parent. Positions and sizes are canvas reference pixels
// (1080 x 2340 portrait, y up); `anchor` is the point of the parent rect the position is taken
// from ({0.5, 0.5} the centre, {0.5, 1} the top middle). Builders only build: behaviour (sounds,
// vibration, analytics) belongs to the handler a screen adds to the button.
#pragma once
#include <string>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_text.h"
#include "screens/ui_kit_art.h"
#include "sdk/ad_views.h"

namespace boltfall::kit {

inline constexpr rt::Vec2 kCentre{0.5f, 0.5f};
inline constexpr rt::Vec2 kTop{0.5f, 1};
inline constexpr rt::Vec2 kBottom{0.5f, 0};

// Font sizes, reference pixels.
inline constexpr float kTitleFont = 64;
inline constexpr float kButtonFont = 52;
inline constexpr float kBodyFont = 46;
inline constexpr float kSmallFont = 36;

// ---- Plain elements
// An empty UI node of the given size.
rt::GameObject* AddNode(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::Vec2 anchor,
                        rt::Vec2 position, rt::Vec2 size);
// An empty UI node that covers its whole parent.
rt::GameObject* AddStretched(rt::Engine& engine, rt::GameObject& parent, const std::string& name);
// An image that does not catch the pointer. A sprite with borders is drawn nine-sliced.
rt::Image* AddImage(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::SpritePtr sprite,
                    rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size, rt::Color color = rt::Color::White());
// An icon picture, square.
rt::Image* AddIcon(rt::Engine& engine, rt::GameObject& parent, Icon icon, rt::Vec2 anchor, rt::Vec2 position,
                   float size);
// A label: white bold text with a dark outline unless told otherwise.
rt::Text* AddLabel(rt::Engine& engine, rt::GameObject& parent, const std::string& name, const std::string& text,
                   float fontSize, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size,
                   rt::Color color = rt::Color::White(), float outline = 5);
// The largest font size up to maxFont at which text fits on one line of `width` reference pixels.
float FitFont(const std::string& text, float width, float maxFont);
// Sets a label's text and shrinks its font (never past maxFont) so it stays on one line.
void SetFitted(rt::Text& label, const std::string& text, float maxFont);
// Gives every label the smallest font size among them, so a row of captions reads alike.
void ShareSmallestFont(const std::vector<rt::Text*>& labels);
// A dark label for text on light panels (no outline).
rt::Text* AddDarkLabel(rt::Engine& engine, rt::GameObject& parent, const std::string& name, const std::string& text,
                       float fontSize, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size);

// ---- Popups
// Offset of a popup shown with the medium-rectangle ad: its panel is centred on the screen above
// the ad's slot, so its buttons stay clear of the ad.
inline constexpr rt::Vec2 kAboveAdSlot{0, rt::kAdMrecSlotHeight / 2};
struct PopupParts {
  rt::GameObject* root;   // covers the screen; activate to show, deactivate to close
  rt::GameObject* dim;    // the dimmed background; catches every tap behind the popup
  rt::GameObject* panel;  // the rounded panel; PopupEffect scales this node
  rt::Text* title;        // the ribbon's label (null without a title)
};
// A popup: full-screen root (inactive at first is up to the caller) with a dimmed background and
// a centred panel of `size`, its title ribbon across the top edge when `title` is not empty.
// Children of `panel` are placed relative to the panel's rect.
PopupParts AddPopup(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::Vec2 size,
                    const std::string& title, rt::Vec2 offset = {0, 0});
// A title ribbon across the top edge of a panel; returns its label.
rt::Text* AddRibbon(rt::Engine& engine, rt::GameObject& panel, const std::string& title, float width);
// A sunken box inside a panel (progress tracks, info areas).
rt::Image* AddWell(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::Vec2 anchor,
                   rt::Vec2 position, rt::Vec2 size);

// ---- Buttons
struct ButtonParts {
  rt::GameObject* go;
  rt::Button* button;
  rt::Image* face;
  rt::Image* icon;   // null without an icon
  rt::Text* label;   // null without a label
};
// A styled button (nine-sliced face, any size) with an icon on the left and the label filling the
// rest; the second form has the label alone.
ButtonParts AddButton(rt::Engine& engine, rt::GameObject& parent, const std::string& name, ButtonStyle style,
                      const std::string& label, Icon icon, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size);
ButtonParts AddButton(rt::Engine& engine, rt::GameObject& parent, const std::string& name, ButtonStyle style,
                      const std::string& label, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 size);
// Centres an icon button's icon and label together again, after its label's font size changed.
void CentreIconAndLabel(const ButtonParts& parts);
// A round button with a glyph in the middle (tool buttons: settings, restart, boosters). `caption`
// (optional) sits under the glyph on the face.
ButtonParts AddRoundButton(rt::Engine& engine, rt::GameObject& parent, const std::string& name, ButtonStyle style,
                           Icon icon, rt::Vec2 anchor, rt::Vec2 position, float diameter,
                           const std::string& caption = "");
// The red round close button at the top-right corner of a panel.
ButtonParts AddCloseButton(rt::Engine& engine, rt::GameObject& panel);
// An advertisement mark (small violet tag with the video icon) at the top-left corner of a button.
rt::GameObject* AddAdMark(rt::Engine& engine, rt::GameObject& button, float size = 64);

// ---- Coins and badges
struct CounterParts {
  rt::GameObject* go;
  rt::Image* icon;  // the coin (the flight of coins heads here)
  rt::Text* text;   // the number
};
// A dark pill with a coin on its left and the amount; width fits about seven digits.
CounterParts AddCoinCounter(rt::Engine& engine, rt::GameObject& parent, rt::Vec2 anchor, rt::Vec2 position,
                            float width = 320);
// A coin with an amount to its right, for prices and rewards on light panels.
CounterParts AddCoinAmount(rt::Engine& engine, rt::GameObject& parent, const std::string& name, rt::Vec2 anchor,
                           rt::Vec2 position, float height, const std::string& amount, bool dark = true);

enum class BadgeKind {
  Alert,  // red dot with "!": something new
  Count,  // red dot with a number (a stock)
  Add,    // green dot with "+": nothing in stock, tap to get more
};
struct BadgeParts {
  rt::GameObject* go;
  rt::Text* text;
};
// A badge at the top-right corner of `owner`.
BadgeParts AddBadge(rt::Engine& engine, rt::GameObject& owner, BadgeKind kind, float size = 64,
                    const std::string& text = "");

}  // namespace boltfall::kit
