// Scene data of the super-hard list (its card template with five views) and the super-hard win.
#include "meta/popup_super_hard.h"
#include "meta/popup_win_super_hard.h"
#include "meta/super_hard_card.h"
#include "runtime/ui/ui_rect_transform.h"
#include "scenes/meta_popups.h"
#include "screens/ui_kit_art.h"

namespace boltfall::metascene {

namespace {

using kit::ButtonStyle;
using kit::Icon;

// The faces, captions, buttons and list spacing are all sized from these two. Three cards with two
// gaps of 20 take 3 * 280 + 2 * 20 = 880, just inside the 900-wide holder, so a wider card needs
// fewer columns or a wider holder.
constexpr float kCardW = 280, kCardH = 300;  // one super-hard card, reference pixels
const rt::Color kHardRed = rt::Color::Rgb(0xE2522B);

// One view of a card: a face with the level caption on top; returns the view and its caption.
rt::GameObject* AddView(rt::Engine& engine, rt::GameObject& card, const char* name, rt::Color tint,
                        rt::Ref<rt::Text>& caption) {
  rt::Image* face = kit::AddImage(engine, card, name, kit::WellSprite(), kit::kCentre, {0, 0}, {kCardW, kCardH}, tint);
  // The label is handed back through the reference, so each caller passes the card field that owns
  // this view's caption. It is a child of the face and hides together with it.
  caption = kit::AddLabel(engine, face->gameObject(), "Level", "Level 1", kit::kBodyFont, kit::kTop, {0, -45},
                          {kCardW - 40, 60});
  return &face->gameObject();
}

// A button at the bottom of a card view.
kit::ButtonParts AddCardButton(rt::Engine& engine, rt::GameObject& view, ButtonStyle style, const char* label,
                               Icon icon) {
  // The button is placed from the view's bottom edge and is 250 wide, 15 short of the face on
  // either side. No click handler is set here; the caller connects the returned parts.
  return kit::AddButton(engine, view, "Button", style, label, icon, kit::kBottom, {0, 60}, {kCardW - 30, 96});
}

// Runs for the template and again for each copy. A copy gets five faces of the same size stacked
// at the same centre, so they are meant to be shown one at a time, and each face is stored in its
// own field of the card component. A new view needs the same three things: a face, a field and a
// place before the final reset.
void CardBlueprint(rt::GameObject& go) {
  // The template itself only carries the card; its copies build their views.
  if (go.isAsset()) {
    // The template has the component but no rect and no children, so its view and text fields stay
    // unset.
    go.AddComponent<SuperHardCard>();
    return;
  }
  rt::Engine& engine = go.engine();
  auto* rect = go.AddComponent<rt::RectTransform>();
  rect->Place(kit::kCentre, {0, 0}, {kCardW, kCardH});
  auto* card = go.AddComponent<SuperHardCard>();

  // This is the one view without a button: a card whose level is not reached offers nothing to
  // tap.
  rt::GameObject* reach = AddView(engine, go, "Reach", rt::Color::Rgb(0xB8B2A2), card->reachLevelText);
  card->reachCardGO = reach;
  kit::AddIcon(engine, *reach, Icon::Lock, kit::kCentre, {-90, -10}, 70)->color = kit::palette::kInkSoft;
  card->reachLevelTargetText =
      kit::AddDarkLabel(engine, *reach, "Target", "Reach\nLevel 10", kit::kSmallFont, kit::kCentre, {30, -10}, {200, 110});

  rt::GameObject* lock = AddView(engine, go, "Lock", rt::Color::White(), card->lockLevelText);
  card->lockCardGO = lock;
  kit::ButtonParts buy = AddCardButton(engine, *lock, ButtonStyle::Primary, "150", Icon::Coin);
  // The price is the button's own label, so writing to lockCoinText changes what the button shows.
  card->lockCoinText = buy.label;
  OnClick(buy, *card, [](SuperHardCard& c) { c.BuyPlay(); });
  kit::AddIcon(engine, *lock, Icon::Lock, kit::kCentre, {0, 20}, 80)->color = kit::palette::kInkSoft;

  rt::GameObject* play = AddView(engine, go, "Play", rt::Color::Rgb(0xFFE0C8), card->playLevelText);
  card->playCardGO = play;
  // Only the text of the coin amount is kept, as the icon beside it does not change with the
  // reward.
  card->playRewardText =
      kit::AddCoinAmount(engine, *play, "Reward", kit::kCentre, {0, 20}, 70, "100").text;
  OnClick(AddCardButton(engine, *play, ButtonStyle::Warning, "PLAY", Icon::Play), *card,
          [](SuperHardCard& c) { c.Play(); });

  rt::GameObject* fail = AddView(engine, go, "Fail", rt::Color::Rgb(0xFFD0CC), card->failLevelText);
  card->failCardGO = fail;
  card->failRewardText = kit::AddCoinAmount(engine, *fail, "Reward", kit::kCentre, {0, 20}, 70, "100").text;
  // A failed card and a beaten one both start through Replay; only the Play view goes through
  // Play.
  OnClick(AddCardButton(engine, *fail, ButtonStyle::Danger, "TRY AGAIN", Icon::Restart), *card,
          [](SuperHardCard& c) { c.Replay(); });

  rt::GameObject* replay = AddView(engine, go, "Replay", rt::Color::Rgb(0xCDEFD9), card->replayLevelText);
  card->replayCardGO = replay;
  kit::AddIcon(engine, *replay, Icon::Clock, kit::kCentre, {-70, 20}, 64)->color = kit::palette::kInk;
  card->replayBestText =
      kit::AddDarkLabel(engine, *replay, "Best", "0s", kit::kBodyFont, kit::kCentre, {30, 20}, {160, 70});
  OnClick(AddCardButton(engine, *replay, ButtonStyle::Secondary, "REPLAY", Icon::Restart), *card,
          [](SuperHardCard& c) { c.Replay(); });
  // Must stay last: any earlier and it would run while some views or texts are still unset.
  card->ResetCards();
}

}  // namespace

void BuildSuperHardPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = HiddenPopup(engine, canvas, "PopupSuperHard", {960, 1800}, "SUPER HARD");
  auto* superHard = popup.root->AddComponent<PopupSuperHard>();
  form.popupSuperHard = superHard;
  rt::GameObject& panel = *popup.panel;
  superHard->coinText = kit::AddCoinCounter(engine, panel, kit::kTop, {0, -160}, 340).text;
  kit::AddDarkLabel(engine, panel, "Caption", "Beat the clock on the hardest boards!", kit::kSmallFont, kit::kTop,
                    {0, -250}, {840, 56})
      ->color = kHardRed;
  // The holder has room for four rows: 4 * 300 + 3 * 20 = 1260, its exact height.
  superHard->cardHolder = kit::AddNode(engine, panel, "Cards", kit::kCentre, {0, -100}, {900, 1260});
  superHard->columns = 3;
  // Card size plus a gap of 20, so 300 by 320 is the step from one card to the next and not the
  // gap itself.
  superHard->cardSpacing = {kCardW + 20, kCardH + 20};
  // The blueprint is passed as a function, so changes to a card's look belong there and not in
  // this popup.
  superHard->superHardCardPrefab = engine.CreateTemplate("SuperHardCard", CardBlueprint);
  OnClick(kit::AddCloseButton(engine, panel), *superHard, [](PopupSuperHard& p) { p.Close(); });
}

void BuildWinSuperHardPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts win =
      HiddenPopup(engine, canvas, "PopupWinSuperHard", {900, 1100}, "YOU BEAT IT!", kit::kAboveAdSlot);
  auto* winSuperHard = win.root->AddComponent<PopupWinSuperHard>();
  form.popupWinSuperHard = winSuperHard;
  rt::GameObject& wp = *win.panel;
  // Rays and clock share the centre {0, 170}; move both together. The rays are 620 wide and the
  // clock 240, which leaves a ring of 190 around it.
  kit::AddImage(engine, wp, "Rays", kit::RaysSprite(), kit::kCentre, {0, 170}, {620, 620},
                rt::Color::Rgb(0xFFE27A).WithAlpha(0.8f));
  kit::AddIcon(engine, wp, Icon::Clock, kit::kCentre, {0, 170}, 240)->color = kit::palette::kInk;
  winSuperHard->bestText =
      kit::AddDarkLabel(engine, wp, "Best", "Best Time: 0s", kit::kTitleFont, kit::kCentre, {0, -110}, {800, 90});
  kit::CounterParts coins = kit::AddCoinAmount(engine, wp, "Reward", kit::kCentre, {0, -230}, 90, "+100");
  // The holder is kept next to the text so that icon and number can be handled as one object.
  winSuperHard->coinHolder = coins.go;
  winSuperHard->coinText = coins.text;
  OnClick(kit::AddButton(engine, wp, "ContinueBtn", ButtonStyle::Primary, "CONTINUE", Icon::Play, kit::kBottom,
                         {0, 130}, {560, 160}),
          *winSuperHard, [](PopupWinSuperHard& p) { p.Continue(); });
}

}  // namespace boltfall::metascene
