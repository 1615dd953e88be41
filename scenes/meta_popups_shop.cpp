// Scene data of the skin shop: tabs with badges, a paged strip of normal cards and one of special
// cards (masked viewports that page by arrows, dots and drags), and the card slots.
#include <string>

#include "game/game_context.h"
#include "meta/popup_shop.h"
#include "meta/shop_card.h"
#include "meta/shop_page.h"
#include "meta/shop_special_card.h"
#include "meta/shop_tab.h"
#include "meta/swipe_controller.h"
#include "runtime/render/art_image.h"
#include "runtime/ui/ui_drag.h"
#include "runtime/ui/ui_rect_mask.h"
#include "runtime/ui/ui_rect_transform.h"
#include "scenes/meta_popups.h"
#include "screens/ui_kit_art.h"

namespace boltfall::metascene {

namespace {

using kit::ButtonStyle;
using kit::Icon;

// Sizes are in the panel's own units with the origin at its centre, so its edges lie at x = ±500
// and y = ±1030. The strip and arrow positions below are measured from there.
constexpr float kPanelW = 1000, kPanelH = 2060;
// The outer cards' rings end at 265 + 125 + 12 = 402 from the centre, inside the half width of
// 420. A wider slot or gap must keep that sum below 420, or the mask cuts the ring.
constexpr float kViewW = 840;                   // visible width of a strip
// Larger than the viewport, so a resting strip shows one page: the neighbour's nearest ring edge
// is at 1000 - 402 = 598, past the mask's edge at 420.
constexpr float kPageW = 1000;                  // distance between pages on a strip
// Two rows centred at ±195 reach 195 + 180 + 12 = 387 with their rings, within the half height of
// 400. The single special row reaches 192, within 210.
constexpr float kNormalViewH = 800, kSpecialViewH = 420;
// The gaps run from centre to centre, leaving 15 between columns and 30 between rows. A ring takes
// 12 of that, so it does not reach the next card.
constexpr float kSlotW = 250, kSlotH = 360, kSlotGapX = 265, kSlotGapY = 390;
constexpr float kRingOut = 12;  // the equipped card's ring past the card's edge
// Paging arrows sit midway between an outer card's ring and the panel's rim, touching neither.
constexpr float kArrowSize = 72;
// The free band runs from 402 to 500 - kPanelRim, a width of 98 - kPanelRim. The arrow of 72 fits
// there only while the rim is thinner than 26.
constexpr float kArrowX = (kSlotGapX + kSlotW / 2 + kRingOut + kPanelW / 2 - kit::kPanelRim) / 2;
constexpr int kNormalPages = 3, kSpecialPages = 3;  // enough for 18 normal and 9 special cards
constexpr int kNormalPerPage = 6, kSpecialPerPage = 3;
// SlotPosition subtracts 1 from the column to centre the grid, which holds for three columns only.
// Change both together.
constexpr int kColumns = 3;
constexpr float kDotGap = 50;
const rt::Color kHighlight = rt::Color::Rgb(0xFFC83D);
const rt::Color kLockShade(0.08f, 0.1f, 0.18f, 0.55f);

// Both pictures are drawn on the first call and then shared by every dot of both strips. The array
// order matters: index 0 is the closed dot and index 1 the open one.
rt::SpritePtr DotSprite(bool open) {
  static const rt::SpritePtr sprites[2] = {[] {
                                             rt::ArtImage img(26, 26);
                                             img.Fill(rt::Shape::Circle({13, 13}, 11), rt::Color::Rgb(0x9AA3B5));
                                             return img.ToSprite("shop_dot_close");
                                           }(),
                                           [] {
                                             rt::ArtImage img(40, 40);
                                             img.Fill(rt::Shape::Circle({20, 20}, 17), kHighlight);
                                             img.Rim(rt::Shape::Circle({20, 20}, 17), 3, rt::Color::Rgb(0xD98A12));
                                             return img.ToSprite("shop_dot_open");
                                           }()};
  return sprites[open ? 1 : 0];
}

// A gold ring around the equipped card, drawn over the slot's edge.
rt::SpritePtr HighlightSprite() {
  static const rt::SpritePtr sprite = [] {
    // The picture is 274 by 384, the slot plus 12 on each side, and must match the size
    // AddSlotFace gives the ring image, or the ring is stretched.
    const float w = kSlotW + 2 * kRingOut, h = kSlotH + 2 * kRingOut;
    rt::ArtImage img{int(w), int(h)};
    // The outline is inset by 6, half the width of the 12-wide stroke, to leave room for the
    // stroke at the picture's edge.
    const rt::Shape ring = rt::Shape::RoundedRect({6, 6, w - 12, h - 12}, 34);
    img.Stroke(ring, 12, kHighlight);
    img.Stroke(ring.Offset(-6), 2, rt::Color(1, 1, 1, 0.6f));
    return img.ToSprite("shop_highlight");
  }();
  return sprite;
}

// The pictures of a card in a slot, one part per kind.
void AddLook(rt::Engine& engine, rt::GameObject& slot, ShopCardLook& look) {
  // Raised by 30 to leave the lower part of the slot for the price or ad plate. The three groups
  // share this spot, so they are meant to be shown one at a time.
  const rt::Vec2 at{0, 30};
  rt::GameObject* screw = kit::AddNode(engine, slot, "Screw", kit::kCentre, at, {210, 210});
  look.screwGO = screw;
  look.screwFrameHolder = kit::AddImage(engine, *screw, "FrameHolder", nullptr, kit::kCentre, {0, 0}, {214, 214},
                                        rt::Color(1, 1, 1, 0.4f));
  look.screwFrameImg = kit::AddImage(engine, *screw, "Frame", nullptr, kit::kCentre, {0, 0}, {200, 200});
  // The thread spans y from -95 to 15 and the head from -38 to 82, so they overlap. The head is
  // added after the thread to cover the join. Only the thread has a fixed sprite; the other
  // pictures are left null here.
  look.screwThreadImg =
      kit::AddImage(engine, *screw, "Thread", kit::ScrewThreadSprite(), kit::kCentre, {0, -40}, {110, 110});
  look.screwHeadImg = kit::AddImage(engine, *screw, "Head", nullptr, kit::kCentre, {0, 22}, {120, 120});
  rt::GameObject* bracket = kit::AddNode(engine, slot, "Bracket", kit::kCentre, at, {210, 210});
  look.bracketGO = bracket;
  look.bracketFrameImg = kit::AddImage(engine, *bracket, "Frame", nullptr, kit::kCentre, {0, 0}, {200, 200});
  look.bracketImg = kit::AddImage(engine, *bracket, "Picture", nullptr, kit::kCentre, {0, 0}, {170, 170});
  rt::GameObject* back = kit::AddNode(engine, slot, "Back", kit::kCentre, at, {210, 210});
  look.backGO = back;
  look.backImg = kit::AddImage(engine, *back, "Picture", nullptr, kit::kCentre, {0, 0}, {200, 200});
}

// The face of a slot: the highlight behind, the card face, and the button over both.
kit::ButtonParts AddSlotFace(rt::Engine& engine, rt::GameObject& page, const std::string& name, rt::Vec2 position,
                             rt::Ref<rt::GameObject>& highlight) {
  kit::ButtonParts b = kit::AddButton(engine, page, name, ButtonStyle::Grey, "", kit::kCentre, position, {kSlotW, kSlotH});
  // The well picture replaces the grey button's own, and the white tint shows it in its own
  // colours. AddSpecialSlot sets its cream tint after this call, since a tint set earlier would be
  // lost.
  b.face->sprite = kit::WellSprite();
  b.face->color = rt::Color::White();
  rt::Image* ring = kit::AddImage(engine, *b.go, "Highlight", HighlightSprite(), kit::kCentre, {0, 0},
                                  {kSlotW + 2 * kRingOut, kSlotH + 2 * kRingOut});
  // Handed out through a parameter because the card component that keeps it is added to the button
  // only after this function returns.
  highlight = &ring->gameObject();
  highlight->SetActive(false);
  return b;
}

// Fills left to right, then top to bottom, with the grid centred on the page. Index 4 of 6 is
// column 1, row 1 of two rows, giving {0, -195}; index 2 of 3 is column 2 of a single row, giving
// {265, 0}.
rt::Vec2 SlotPosition(int indexOnPage, int perPage) {
  const int col = indexOnPage % kColumns, row = indexOnPage / kColumns;
  const int rows = (perPage + kColumns - 1) / kColumns;
  // The conversion to float comes before the halving. With integers, two rows would give 0 instead
  // of 0.5 and the grid would sit too low.
  return {(float(col) - 1) * kSlotGapX, (float(rows - 1) / 2 - float(row)) * kSlotGapY};
}

// The index counts across the whole strip, not within the page. Index 7 becomes "Card8" and takes
// place 7 % 6 = 1, the top middle of the page it is given.
void AddNormalSlot(rt::Engine& engine, PopupShop& shop, rt::GameObject& page, int index) {
  ShopCard* card = nullptr;
  rt::Ref<rt::GameObject> highlight;
  kit::ButtonParts b = AddSlotFace(engine, page, "Card" + std::to_string(index + 1),
                                   SlotPosition(index % kNormalPerPage, kNormalPerPage), highlight);
  card = b.go->AddComponent<ShopCard>();
  card->shop = &shop;
  card->cardHighlight = highlight;
  AddLook(engine, *b.go, card->look);
  // Added after the look so that the shade lies over the pictures. The price and the ad plate are
  // its children and disappear with it when it is switched off.
  rt::Image* lock = kit::AddImage(engine, *b.go, "Lock", kit::WellSprite(), kit::kCentre, {0, 0}, {kSlotW, kSlotH},
                                  kLockShade);
  card->lockFrame = &lock->gameObject();
  kit::AddIcon(engine, lock->gameObject(), Icon::Lock, kit::kCentre, {0, 40}, 80);
  kit::CounterParts price =
      kit::AddCoinAmount(engine, lock->gameObject(), "CoinLock", kit::kBottom, {0, 60}, 60, "500", false);
  card->coinLock = price.go;
  card->coinQuantity = price.text;
  // Takes the same place as the coin price, so the two overlap if both are active. The plate has
  // no button of its own; a tap anywhere on the card goes to HitButton.
  rt::Image* ad = kit::AddImage(engine, lock->gameObject(), "AdsLock", kit::ButtonSprite(ButtonStyle::Ads),
                                kit::kBottom, {0, 60}, {200, 80});
  kit::AddIcon(engine, ad->gameObject(), Icon::Ad, kit::kCentre, {-50, 0}, 50);
  kit::AddLabel(engine, ad->gameObject(), "Free", "FREE", kit::kSmallFont, kit::kCentre, {25, 2}, {110, 50});
  card->adsLock = &ad->gameObject();
  OnClick(b, *card, [](ShopCard& c) { c.HitButton(); });
  // Slots are built page by page in index order, so a card's place in this list matches its index
  // and its page is that place divided by kNormalPerPage.
  shop.allShopCards.push_back(card);
}

// Differs from a normal slot in that the ad plate hangs on the card itself and not on the lock, so
// it can be shown while the lock is hidden.
void AddSpecialSlot(rt::Engine& engine, PopupShop& shop, rt::GameObject& page, int index) {
  rt::Ref<rt::GameObject> highlight;
  kit::ButtonParts b = AddSlotFace(engine, page, "Special" + std::to_string(index + 1),
                                   SlotPosition(index % kSpecialPerPage, kSpecialPerPage), highlight);
  b.face->color = rt::Color::Rgb(0xFFF1D6);
  auto* card = b.go->AddComponent<ShopSpecialCard>();
  card->shop = &shop;
  card->cardHighlight = highlight;
  AddLook(engine, *b.go, card->look);
  kit::AddIcon(engine, *b.go, Icon::Star, {0, 1}, {40, -40}, 56);
  rt::Image* lock = kit::AddImage(engine, *b.go, "Lock", kit::WellSprite(), kit::kCentre, {0, 0}, {kSlotW, kSlotH},
                                  kLockShade);
  kit::AddIcon(engine, lock->gameObject(), Icon::Lock, kit::kCentre, {0, 40}, 80);
  kit::AddLabel(engine, lock->gameObject(), "Hint", "WIN LEVELS", 30, kit::kBottom, {0, 55}, {230, 50});
  card->lockGO = &lock->gameObject();
  rt::Image* ad = kit::AddImage(engine, *b.go, "Ads", kit::ButtonSprite(ButtonStyle::Ads), kit::kBottom, {0, 55},
                                {210, 84});
  kit::AddIcon(engine, ad->gameObject(), Icon::Ad, kit::kCentre, {-55, 0}, 50);
  kit::AddLabel(engine, ad->gameObject(), "Watch", "GET", kit::kSmallFont, kit::kCentre, {25, 2}, {110, 50});
  card->adsGO = &ad->gameObject();
  // Added after the lock and the ad plate so that neither covers the badge.
  card->notiGO = kit::AddBadge(engine, *b.go, kit::BadgeKind::Alert, 64).go;
  OnClick(b, *card, [](ShopSpecialCard& c) { c.HitButton(); });
  shop.allShopSpecialCards.push_back(card);
}

// What BuildShopPopup needs to wire a strip into the shop. The raw pointers own nothing and are
// meant for use during the build only.
struct StripParts {
  rt::RectTransform* strip;
  SwipeController* swipe;
  std::vector<rt::GameObject*> pages;
  std::vector<rt::Ref<rt::GameObject>> dots;
};

// A masked viewport with a strip of pages, arrows at its sides and dots below.
StripParts AddStrip(rt::Engine& engine, rt::GameObject& panel, const char* name, float y, float viewH, int pages) {
  StripParts s{};
  rt::GameObject* view = kit::AddNode(engine, panel, name, kit::kCentre, {0, y}, {kViewW, viewH});
  view->AddComponent<rt::RectMask>();
  auto* catcher = view->AddComponent<rt::Image>();
  // Fully transparent yet still a raycast target. It sits on the viewport, behind the pages, so
  // the cards keep their own taps.
  catcher->color = rt::Color(1, 1, 1, 0);  // catches the drags that miss a card
  catcher->raycastTarget = true;
  rt::GameObject* strip = kit::AddNode(engine, *view, "Pages", kit::kCentre, {0, 0}, {kPageW, viewH});
  s.strip = strip->GetComponent<rt::RectTransform>();
  for (int i = 0; i < pages; ++i) {
    // Page i is centred when the strip stands at kStripStart.x - i * 1000. For the second page,
    // the strip at kStripStart.x - 1000 plus the page's own 1000 - kStripStart.x gives 0.
    rt::GameObject* page = kit::AddNode(engine, *strip, "Page" + std::to_string(i + 1), kit::kCentre,
                                        {-PopupShop::kStripStart.x + float(i) * kPageW, 0}, {kViewW, viewH});
    page->AddComponent<ShopPage>();
    s.pages.push_back(page);
  }
  rt::GameObject* swipeGO = kit::AddNode(engine, panel, std::string(name) + "Swipe", kit::kCentre, {0, y}, {10, 10});
  s.swipe = swipeGO->AddComponent<SwipeController>();
  s.swipe->levelPagesRect = &strip->transform();
  // Must stay the negative of the page distance: moving the strip left by one page width brings
  // the next page to the centre.
  s.swipe->pageStep = {-kPageW, 0, 0};
  s.swipe->dotClose = DotSprite(false);
  s.swipe->dotOpen = DotSprite(true);
  // The listener holds a checked reference, so a drag that ends after the controller is gone does
  // nothing.
  rt::Ref<SwipeController> swipe = s.swipe;
  auto* drag = view->AddComponent<rt::DragHandler>();
  drag->onEndDrag = [swipe](const rt::PointerEvent& e) {
    if (swipe) swipe->OnEndDrag(e);
  };
  // The arrows are children of the panel, not of the viewport, whose mask would cut them off at x
  // = ±420.
  kit::ButtonParts prev = kit::AddRoundButton(engine, panel, std::string(name) + "Prev", ButtonStyle::Secondary,
                                              Icon::Back, kit::kCentre, {-kArrowX, y}, kArrowSize);
  kit::ButtonParts next = kit::AddRoundButton(engine, panel, std::string(name) + "Next", ButtonStyle::Secondary,
                                              Icon::Play, kit::kCentre, {kArrowX, y}, kArrowSize);
  OnClick(prev, *s.swipe, [](SwipeController& c) { c.Prev(); });
  OnClick(next, *s.swipe, [](SwipeController& c) { c.Next(); });
  s.swipe->prevBtn = prev.button;
  s.swipe->nextBtn = next.button;
  // The row lies 34 below the viewport, also outside the mask. The normal strip at 220 puts it at
  // 220 - 400 - 34 = -214.
  rt::GameObject* dots = kit::AddNode(engine, panel, std::string(name) + "Dots", kit::kCentre,
                                      {0, y - viewH / 2 - 34}, {kDotGap * float(pages), 44});
  for (int i = 0; i < pages; ++i) {
    // Centred around the middle of the row: three dots stand at -50, 0 and 50. Their order must
    // follow the pages, and all start closed.
    rt::Image* dot = kit::AddImage(engine, *dots, "Dot", DotSprite(false), kit::kCentre,
                                   {(float(i) - float(pages - 1) / 2) * kDotGap, 0}, {26, 26});
    s.dots.push_back(&dot->gameObject());
    s.swipe->dotImages.push_back(dot);
  }
  return s;
}

// The on and off looks are two full buttons in the same place, of which one is to be seen at a
// time. The tab starts off, and the badge is added last to lie over either look.
ShopTab* AddTab(rt::Engine& engine, rt::GameObject& panel, const char* label, float x, rt::Ref<rt::GameObject>& noti) {
  rt::GameObject* holder = kit::AddNode(engine, panel, std::string(label) + "Tab", kit::kTop, {x, -330}, {290, 120});
  auto* tab = holder->AddComponent<ShopTab>();
  kit::ButtonParts on = kit::AddButton(engine, *holder, "On", ButtonStyle::Primary, label, kit::kCentre, {0, 0},
                                       {290, 120});
  kit::ButtonParts off = kit::AddButton(engine, *holder, "Off", ButtonStyle::Grey, label, kit::kCentre, {0, 0},
                                        {290, 120});
  tab->onTab = on.go;
  tab->offTab = off.go;
  // Comes after both looks are assigned, since the tab has nothing to switch before that.
  tab->TurnOffTab();
  noti = kit::AddBadge(engine, *holder, kit::BadgeKind::Alert, 60).go;
  noti->SetActive(false);
  return tab;
}

}  // namespace

// Fills the form's slot itself. A popup built through AddLazyPopup is read back from its slot
// right after the build, so the assignment must stay.
void BuildShopPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = HiddenPopup(engine, canvas, "PopupShop", {kPanelW, kPanelH}, "SHOP");
  auto* shop = popup.root->AddComponent<PopupShop>();
  form.popupShop = shop;
  rt::GameObject& panel = *popup.panel;
  // The same constants place the slots, so the shop's paging and the layout cannot drift apart.
  shop->maxCardPerPage = kNormalPerPage;
  shop->maxSpecialCardPerPage = kSpecialPerPage;
  shop->coinText = kit::AddCoinCounter(engine, panel, kit::kTop, {0, -170}, 340).text;

  shop->screwTab = AddTab(engine, panel, "SCREW", -310, shop->screwNoti);
  shop->bracketTab = AddTab(engine, panel, "PLATE", 0, shop->bracketNoti);
  shop->backTab = AddTab(engine, panel, "BOARD", 310, shop->backNoti);
  auto tabClick = [&](ShopTab& tab, void (PopupShop::*show)()) {
    // Both looks get the listener because either may be the one on screen. Tapping the tab that is
    // already on therefore calls its show method again.
    for (auto* look : {tab.onTab.get(), tab.offTab.get()}) {
      rt::Ref<PopupShop> ref = shop;
      look->GetComponent<rt::Button>()->AddListener([ref, show] {
        if (ref) (ref.get()->*show)();
      });
    }
  };
  tabClick(*shop->screwTab, &PopupShop::ShowScrew);
  tabClick(*shop->bracketTab, &PopupShop::ShowBracket);
  tabClick(*shop->backTab, &PopupShop::ShowBacks);

  StripParts normal = AddStrip(engine, panel, "Normal", 220, kNormalViewH, kNormalPages);
  shop->pagesHolder = normal.strip;
  shop->swipController = normal.swipe;
  shop->allDots = normal.dots;
  for (int p = 0; p < kNormalPages; ++p) {
    shop->allShopPages.push_back(normal.pages[size_t(p)]->GetComponent<ShopPage>());
    for (int i = 0; i < kNormalPerPage; ++i) AddNormalSlot(engine, *shop, *normal.pages[size_t(p)], p * kNormalPerPage + i);
  }

  // A second ribbon across the panel heads the special strip.
  rt::Text* specialTitle = kit::AddRibbon(engine, panel, "SPECIAL", 520);
  // AddRibbon returns the text, so the ribbon is moved through the text's parent. At -1370 from
  // the top it stands at 1030 - 1370 = -340, between the normal dots at -214 and the special
  // viewport's top at -440.
  specialTitle->transform().parent()->gameObject().GetComponent<rt::RectTransform>()->anchoredPosition = {0, -1370};
  StripParts special = AddStrip(engine, panel, "Special", -650, kSpecialViewH, kSpecialPages);
  shop->specialPagesHolder = special.strip;
  shop->specialSwipController = special.swipe;
  shop->allSpecialDots = special.dots;
  for (int p = 0; p < kSpecialPages; ++p) {
    // The special list keeps the page objects, while the normal one keeps their ShopPage
    // components.
    shop->allSpecialShopPages.push_back(special.pages[size_t(p)]);
    for (int i = 0; i < kSpecialPerPage; ++i)
      AddSpecialSlot(engine, *shop, *special.pages[size_t(p)], p * kSpecialPerPage + i);
  }
  OnClick(kit::AddCloseButton(engine, panel), *shop, [](PopupShop& s) { s.Close(); });
}

}  // namespace boltfall::metascene
