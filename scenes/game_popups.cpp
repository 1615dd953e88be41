// Scene data of the game screen's own popups: win (needle, finish panel, skin progress), lose
// (draining heart and revives), restart and the interstitial gift. All four open with the
// medium-rectangle ad, so they sit above its slot.
#include <cmath>

#include "game/game_context.h"
#include "runtime/render/art_image.h"
#include "runtime/ui/ui_rect_transform.h"
#include "scenes/game_screen.h"
#include "scenes/meta_popups.h"
#include "screens/lazy_popup.h"
#include "screens/popup_effect.h"
#include "screens/popup_win.h"
#include "screens/ui_kit.h"

namespace boltfall {

namespace {

using kit::ButtonStyle;
using kit::Icon;

constexpr float kWinPanelW = 940, kWinPanelH = 1640;
constexpr float kGaugeW = 700, kGaugeH = 380;  // the needle's half-disc, reference pixels
// From the hub's centre, 40 above the bottom, to the tip, 4 below the top, the needle measures
// 256. That is about the middle of the gauge's band, which runs from 151 to 360.
constexpr float kNeedleLength = 300;
constexpr float kClaimW = 620, kClaimH = 170;
constexpr float kHeartSize = 380;
constexpr rt::Vec2 kSkinBarSize{480, 56};  // the skin progress bar's well
// Subtracting 12 in total leaves 6 pixels of the well showing on each side: 480 by 56 becomes 468
// by 44.
constexpr rt::Vec2 kSkinBarFillSize = kSkinBarSize - rt::Vec2{12, 12};  // its fill, inset each way

// Rasterised once: a half disc split into the needle's zones, x2 at the sides, x3, x5 upright.
rt::SpritePtr GaugeSprite() {
  // A function-local static: the first call draws the picture and later calls return the same
  // sprite. DrawGamePopupArt relies on this to do the drawing early.
  static const rt::SpritePtr sprite = [] {
    // With these sizes r is 360 and inner is 151.2, so the coloured band is about 209 pixels wide.
    const float w = kGaugeW, h = kGaugeH, r = h - 20, inner = r * 0.42f;
    // The centre lies 10 pixels above the bottom of the image, at y 370, since y grows downwards
    // here. BuildWinPopup's pivotY repeats this offset to put the needle's hub on the same point.
    rt::Vec2 c{w / 2, h - 10};
    rt::ArtImage img{int(w), int(h)};
    rt::Shape ring = rt::Shape::Circle(c, r).Subtract(rt::Shape::Circle(c, inner));
    auto wedge = [&](float fromDeg, float toDeg) {  // degrees from upright, clockwise positive
      std::vector<rt::Vec2> points{c};
      // The outer points lie at 1.2 r, beyond the ring, so the straight edges between them never
      // show and the intersection supplies the round border. The small tolerance keeps the end
      // angle in the loop; the spans used below are multiples of 2.5, for instance 45 degrees in
      // 18 steps.
      for (float a = fromDeg; a <= toDeg + 0.01f; a += 2.5f) points.push_back(c + rt::Vec2(0, -r * 1.2f).Rotated(-a));
      return rt::Shape::Polygon(points).Intersect(ring);
    };
    // The ring is a full circle, so the rectangle cuts it off at the height of its centre. Without
    // the cut the shadow would also be cast by the lower half, which no wedge fills.
    img.Shadow(ring.Intersect(rt::Shape::RoundedRect({0, 0, w, h - 10}, 0)), {0, 6}, 8, rt::Color(0, 0, 0, 0.3f));
    const rt::Color x2 = rt::Color::Rgb(0x4DA8FF), x3 = rt::Color::Rgb(0x3DDC84), x5 = rt::Color::Rgb(0xFFC83D);
    // The five wedges must meet without gaps from -90 to 90: 25 degrees for each x2, 42.5 for each
    // x3 and 45 for x5, 180 together. If a limit changes, change the divider angles and the label
    // angles in BuildWinPopup as well.
    img.Fill(wedge(-90, -65), x2);
    img.Fill(wedge(65, 90), x2);
    img.Fill(wedge(-65, -22.5f), x3);
    img.Fill(wedge(22.5f, 65), x3);
    img.Fill(wedge(-22.5f, 22.5f), x5);
    // The dividers are drawn after the fills so that they cover the seams where two colours meet.
    for (float a : {-65.f, -22.5f, 22.5f, 65.f})
      img.Fill(rt::Shape::Capsule(c + rt::Vec2(0, -inner).Rotated(-a), c + rt::Vec2(0, -r).Rotated(-a), 3),
               rt::Color(1, 1, 1, 0.9f));
    img.Rim(ring.Intersect(rt::Shape::RoundedRect({0, 0, w, h - 10}, 0)), 5, rt::Color(0, 0, 0, 0.25f));
    img.Highlight(ring, 8, 20, rt::Color(1, 1, 1, 0.3f));
    return img.ToSprite("win_gauge");
  }();
  return sprite;
}

// The needle: a tapered arrow pointing up from a round hub at its pivot (bottom middle).
rt::SpritePtr NeedleSprite() {
  static const rt::SpritePtr sprite = [] {
    const float w = 80, h = kNeedleLength;
    rt::ArtImage img{int(w), int(h)};
    // The arrow narrows from 32 pixels wide at the hub's centre to a point at the top. Its wide
    // end is hidden because the hub is filled after it.
    rt::Shape arrow = rt::Shape::Polygon({{w / 2, 4}, {w / 2 + 16, h - 40}, {w / 2 - 16, h - 40}});
    // A radius of 34 around a centre 40 pixels from the sides and the bottom leaves 6 pixels of
    // image around the hub for its shadow.
    rt::Shape hub = rt::Shape::Circle({w / 2, h - 40}, 34);
    img.Shadow(arrow.Union(hub), {0, 4}, 5, rt::Color(0, 0, 0, 0.35f));
    img.Fill(arrow, rt::Color::Rgb(0x1E2A44));
    img.Fill(hub, rt::Paint::Radial({w / 2 - 8, h - 50}, 40, rt::Color::Rgb(0xFF8A4C), rt::Color::Rgb(0xD0401F)));
    img.Highlight(hub, 4, 10, rt::Color(1, 1, 1, 0.5f));
    // The pivot is counted from the bottom: 40 of 300 is about 0.133, the hub's centre. The
    // needle's RectTransform is given the same ratio in BuildWinPopup, and the two have to agree
    // for the needle to turn about its hub.
    return img.ToSprite("win_needle", 100, {0.5f, 40.f / h});
  }();
  return sprite;
}

using metascene::OnClick;

// The component sits on the root, but the transform it is given is the panel's, so anything else
// under the root is left out of the effect.
void AddPopEffect(kit::PopupParts& popup) {
  auto* effect = popup.root->AddComponent<PopupEffect>();
  effect->popupTf = &popup.panel->transform();
}

// A skin progress bar in a well: returns the fill (filled horizontally from the left).
rt::Image* AddProgressBar(rt::Engine& engine, rt::GameObject& parent, rt::Vec2 position) {
  rt::Image* track = kit::AddImage(engine, parent, "Track", kit::BarSprite(), kit::kCentre, position, kSkinBarSize,
                                   rt::Color::Rgb(0x2E3F63).WithAlpha(0.35f));
  // The sprite is requested at the size it is shown at. WinPopupArt asks for the same
  // kSkinBarFillSize, so both must keep using the constant.
  rt::Image* fill = kit::AddImage(engine, track->gameObject(), "Fill", kit::BarFillSprite(kSkinBarFillSize), kit::kCentre,
                                  {0, 0}, kSkinBarFillSize, rt::Color::Rgb(0x3DDC84));
  // A filled image reveals part of its picture according to fillAmount instead of being resized,
  // so the rounded left end keeps its shape. At 0 the bar is empty until progress is set.
  fill->type = rt::Image::Type::Filled;
  fill->fillMethod = rt::Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  return fill;
}

// The skin progress panel: one view per card kind (picture, bar and percentage).
void BuildSkinPanel(rt::Engine& engine, PopupWin& win, rt::GameObject& panel) {
  rt::Image* well = kit::AddWell(engine, panel, "SkinPanel", kit::kTop, {0, -420}, {780, 250});
  win.skinGO = &well->gameObject();
  kit::AddDarkLabel(engine, *win.skinGO, "Caption", "NEW SKIN", kit::kSmallFont, kit::kCentre, {90, 70}, {500, 60});
  // The references are bound to PopupWin's own fields, so each call fills one kind's fields
  // directly. The bars of all the kinds share one position, which means that one view is meant to
  // show at a time.
  auto view = [&](const char* name, rt::Ref<rt::GameObject>& go, rt::Ref<rt::Image>& fill, rt::Ref<rt::Text>& text) {
    go = kit::AddStretched(engine, *win.skinGO, name);
    fill = AddProgressBar(engine, *go.get(), {90, -10});
    text = kit::AddLabel(engine, fill->gameObject(), "Percent", "0%", 36, kit::kCentre, {0, 0}, {300, 50},
                         rt::Color::White(), 4);
  };
  // These calls must come before the pictures below, which use the view objects created here as
  // their parents.
  view("ScrewView", win.skinScrewGO, win.skinScrewFill, win.skinScrewProgressText);
  view("BracketView", win.skinBracketGO, win.skinBracketFill, win.skinBracketProgressText);
  view("BackView", win.skinBackGO, win.skinBackFill, win.skinBackProgressText);
  // At 260 left of centre the widest picture, 190 pixels, ends at -165, just short of the bar,
  // which starts at -150.
  const rt::Vec2 picture{-260, 0};
  // The screw is put together from layers, and creation order is drawing order: the faint holder,
  // the frame, the thread, then the head.
  win.skinScrewFrameHolderImg = kit::AddImage(engine, *win.skinScrewGO.get(), "FrameHolder", nullptr, kit::kCentre,
                                              picture, {190, 190}, rt::Color(1, 1, 1, 0.35f));
  win.skinScrewFrameImg =
      kit::AddImage(engine, *win.skinScrewGO.get(), "Frame", nullptr, kit::kCentre, picture, {170, 170});
  // The thread hangs 30 below the picture's centre and the head sits 20 above it, so they overlap
  // by 55 pixels. Being created later, the head hides the top of the thread.
  win.skinScrewThreadImg =
      kit::AddImage(engine, *win.skinScrewGO.get(), "Thread", kit::ScrewThreadSprite(), kit::kCentre,
                    picture + rt::Vec2(0, -30), {100, 100});
  win.skinScrewHeadImg =
      kit::AddImage(engine, *win.skinScrewGO.get(), "Head", nullptr, kit::kCentre, picture + rt::Vec2(0, 20), {110, 110});
  // A bracket or a back needs a single picture. It starts without a sprite because the card to
  // show is not known while building.
  win.skinBracketImg =
      kit::AddImage(engine, *win.skinBracketGO.get(), "Picture", nullptr, kit::kCentre, picture, {170, 170});
  win.skinBackImg = kit::AddImage(engine, *win.skinBackGO.get(), "Picture", nullptr, kit::kCentre, picture, {170, 170});
}

// A claim button with a coin amount above it; returns the button (its parent is the group shown
// and hidden as one), sets the two labels.
kit::ButtonParts AddClaim(rt::Engine& engine, rt::GameObject& parent, const char* name, ButtonStyle style, bool ads,
                          rt::Vec2 position, rt::Ref<rt::Text>& claimText, rt::Ref<rt::Text>& coinText) {
  // The group is 310 high: the button fills the lower 170 and the coin amount the upper 80, with
  // 60 between them. The button has to remain a direct child, since the caller finds the group as
  // the button's parent.
  rt::GameObject* group = kit::AddNode(engine, parent, name, kit::kCentre, position, {kClaimW, kClaimH + 140});
  kit::CounterParts amount = kit::AddCoinAmount(engine, *group, "Amount", kit::kTop, {30, -40}, 80, "1400");
  coinText = amount.text;
  kit::ButtonParts button = kit::AddButton(engine, *group, "Button", style, "CLAIM x2", ads ? Icon::Ad : Icon::Check,
                                           kit::kBottom, {0, kClaimH / 2}, {kClaimW, kClaimH});
  claimText = button.label;
  return button;
}

// Builds the win popup with alternative bodies in one panel: the needle with its claim buttons,
// and the finish panel in the same area. The finish panel and the plain claim button start hidden,
// and the needle is what a freshly built popup has switched on.
void BuildWinPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = kit::AddPopup(engine, canvas, "PopupWin", {kWinPanelW, kWinPanelH}, "LEVEL COMPLETE!",
                                        kit::kAboveAdSlot);
  AddPopEffect(popup);
  auto* win = popup.root->AddComponent<PopupWin>();
  form.popupWin = win;
  rt::GameObject& panel = *popup.panel;

  kit::CounterParts balance = kit::AddCoinCounter(engine, panel, kit::kTop, {0, -170}, 340);
  win->coinText = balance.text;
  BuildSkinPanel(engine, *win, panel);

  // The needle over its three zones, with both claim variants below.
  rt::GameObject* spin = kit::AddNode(engine, panel, "Spin", kit::kCentre, {0, -170}, {kWinPanelW, 900});
  win->spinGO = spin;
  kit::AddImage(engine, *spin, "Gauge", GaugeSprite(), kit::kTop, {0, -kGaugeH / 2}, {kGaugeW, kGaugeH});
  // Equals -370, the gauge's centre as measured from the top of the node, because the gauge
  // picture is placed flush with that top.
  const float pivotY = -kGaugeH + 10;
  // Each angle is the rounded middle of its zone: x3 runs from 22.5 to 65, whose middle 43.75
  // becomes 44, and x2 from 65 to 90 gives 78. The list is symmetrical, so the direction of
  // rotation makes no difference to the labels.
  for (auto [label, deg] : {std::pair{"x2", 78.f}, {"x3", 44.f}, {"x5", 0.f}, {"x3", -44.f}, {"x2", -78.f}}) {
    // A vector of 273.6 is turned about the origin and then moved to the needle's pivot. For x5
    // this gives y = 273.6 - 370 = -96.4, inside the coloured band.
    rt::Vec2 at = rt::Vec2(0, kGaugeH * 0.72f).Rotated(deg) + rt::Vec2(0, pivotY);
    kit::AddLabel(engine, *spin, "Zone", label, 44, kit::kTop, at, {100, 60}, rt::Color::White(), 5);
  }
  rt::Image* needle = kit::AddImage(engine, *spin, "Needle", NeedleSprite(), kit::kTop, {0, pivotY},
                                    {80, kNeedleLength});
  auto* needleRect = needle->gameObject().GetComponent<rt::RectTransform>();
  // With this pivot the position given above refers to the hub instead of the middle of the
  // picture, and rotating spinArrow swings the tip while the hub stays on the gauge's centre.
  needleRect->pivot = {0.5f, 40.f / kNeedleLength};
  win->spinArrow = &needle->transform();

  // The ad claim and the free claim occupy the same place, and neither is hidden here, so one of
  // the two groups has to be switched off before the popup is shown.
  kit::ButtonParts ads = AddClaim(engine, *spin, "SpinAds", ButtonStyle::Ads, true, {0, -250}, win->claimMultiText,
                                  win->coinMultiText);
  OnClick(ads, *win, [](PopupWin& w) { w.ClaimAds(); });
  // The group is stored, not the button, so that hiding it hides the coin amount too.
  win->spinAds = &ads.go->transform().parent()->gameObject();
  kit::ButtonParts free = AddClaim(engine, *spin, "SpinNoAds", ButtonStyle::Primary, false, {0, -250},
                                   win->claimMultiTextNoAds, win->coinMultiTextNoAds);
  OnClick(free, *win, [](PopupWin& w) { w.ClaimNoAds(); });
  win->spinNoAds = &free.go->transform().parent()->gameObject();

  // The finish panel: the segment's skin with a multiplied coin reward.
  rt::GameObject* finish = kit::AddNode(engine, panel, "Finish", kit::kCentre, {0, -170}, {kWinPanelW, 900});
  // Has the same place and size as the spin node, so showing one calls for hiding the other.
  win->finishGO = finish;
  kit::AddImage(engine, *finish, "Rays", kit::RaysSprite(), kit::kTop, {0, -200}, {560, 560},
                rt::Color::Rgb(0xFFE27A).WithAlpha(0.8f));
  win->finishSkinImg = kit::AddImage(engine, *finish, "Skin", nullptr, kit::kTop, {0, -200}, {260, 260});
  // The box is square; a skin picture of another shape keeps its proportions inside it instead of
  // being stretched.
  win->finishSkinImg->preserveAspect = true;
  kit::AddDarkLabel(engine, *finish, "Caption", "SKIN UNLOCKED!", kit::kBodyFont, kit::kTop, {0, -380}, {800, 70});
  win->extraMultiText = kit::AddLabel(engine, *finish, "Multi", "X3", 72, kit::kTop, {-150, -480}, {200, 100},
                                      rt::Color::Rgb(0xFFC83D), 6);
  win->finishExtraCoinText =
      kit::AddCoinAmount(engine, *finish, "Extra", kit::kTop, {110, -480}, 84, "1400").text;
  // As with the needle's claims, the ad button and the free button lie on the same spot, and
  // finishAds and finishNoAds exist so that one of them can be hidden.
  kit::ButtonParts finishAds = kit::AddButton(engine, *finish, "FinishAds", ButtonStyle::Ads, "CLAIM", Icon::Ad,
                                              kit::kBottom, {0, 120}, {kClaimW, kClaimH});
  OnClick(finishAds, *win, [](PopupWin& w) { w.ClaimAdsFinish(); });
  win->finishAds = finishAds.go;
  kit::ButtonParts finishFree = kit::AddButton(engine, *finish, "FinishNoAds", ButtonStyle::Primary, "CLAIM",
                                               Icon::Check, kit::kBottom, {0, 120}, {kClaimW, kClaimH});
  OnClick(finishFree, *win, [](PopupWin& w) { w.ClaimNoAdsFinish(); });
  win->finishNoAds = finishFree.go;
  finish->SetActive(false);

  // A child of the panel and not of the spin or finish node, so it can be shown with either. Its
  // top is 170 above the panel's bottom and those nodes end at 200, which leaves 30 between.
  kit::ButtonParts plain = kit::AddButton(engine, panel, "ClaimNormal", ButtonStyle::Grey, "CLAIM 700", kit::kBottom,
                                          {0, 110}, {420, 120});
  OnClick(plain, *win, [](PopupWin& w) { w.Claim(); });
  win->claimNormal = plain.go;
  win->coinClaimText = plain.label;
  plain.go->SetActive(false);
  popup.root->SetActive(false);
}

// Builds the lose popup. Revive buttons for the different situations share positions, so which of
// them are visible must be chosen before the popup is shown.
void BuildLosePopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = kit::AddPopup(engine, canvas, "PopupLose", {900, 1160}, "OUT OF MOVES", kit::kAboveAdSlot);
  AddPopEffect(popup);
  auto* lose = popup.root->AddComponent<PopupLose>();
  lose->popupGO = popup.root;
  form.popupLose = lose;
  rt::GameObject& panel = *popup.panel;

  // The grey heart, the red fill and the count share this parent, so heartGO hides the whole
  // countdown at once.
  rt::GameObject* heart = kit::AddNode(engine, panel, "Heart", kit::kTop, {0, -330}, {kHeartSize, kHeartSize});
  kit::AddImage(engine, *heart, "Empty", kit::IconSprite(Icon::Heart), kit::kCentre, {0, 0}, {kHeartSize, kHeartSize},
                rt::Color(0.35f, 0.35f, 0.42f, 0.55f));
  rt::Image* fill = kit::AddImage(engine, *heart, "Fill", kit::IconSprite(Icon::Heart), kit::kCentre, {0, 0},
                                  {kHeartSize, kHeartSize});
  // Filled from the bottom, so lowering fillAmount drains the heart from the top and uncovers the
  // grey one underneath. The two images need the same size and position for the outlines to match.
  fill->type = rt::Image::Type::Filled;
  fill->fillMethod = rt::Image::FillMethod::Vertical;
  fill->fillOrigin = rt::Image::FillOrigin::Bottom;
  lose->heartFill = fill;
  lose->heartCount = kit::AddLabel(engine, *heart, "Count", "5", 130, kit::kCentre, {0, 10}, {200, 160},
                                   rt::Color::White(), 8);
  lose->heartGO = heart;
  // Takes the same place as the heart but is a child of the panel, so it can be shown while
  // heartGO is hidden.
  rt::Image* broken = kit::AddImage(engine, panel, "BrokenHeart", kit::IconSprite(Icon::HeartBroken), kit::kTop,
                                    {0, -330}, {kHeartSize, kHeartSize});
  lose->brokenHeartGO = &broken->gameObject();
  broken->gameObject().SetActive(false);

  kit::AddDarkLabel(engine, panel, "Message", "Revive and keep going!", kit::kBodyFont, kit::kTop, {0, -570},
                    {800, 70});
  // Buttons 380 wide at -200 and 200 leave a gap of 20 between them. One at the centre would
  // overlap both, so the centre buttons are alternatives to the pair.
  const rt::Vec2 left{-200, -720}, right{200, -720}, centre{0, -720};
  std::vector<kit::ButtonParts> buttons;
  auto revive = [&](const char* name, Icon icon, const char* label, rt::Vec2 at, void (PopupLose::*handler)()) {
    kit::ButtonParts b =
        kit::AddButton(engine, panel, name, ButtonStyle::Ads, label, icon, kit::kTop, at, {380, 160});
    buttons.push_back(b);
    kit::AddAdMark(engine, *b.go);
    // The member pointer is captured by value because the click comes long after this helper and
    // its parameters are gone.
    OnClick(b, *lose, [handler](PopupLose& l) { (l.*handler)(); });
    return b.button;
  };
  lose->drillBtn = revive("DrillBtn", Icon::Drill, "DRILL", left, &PopupLose::ReviveDrill);
  lose->screwBtn = revive("ScrewBtn", Icon::Screw, "REMOVE", right, &PopupLose::ReviveScrew);
  // A second button for the same revive as screwBtn, placed at the centre for use without a
  // neighbour.
  lose->challengeScrew = revive("ChallengeScrew", Icon::Screw, "REMOVE", centre, &PopupLose::ReviveScrew);
  lose->extraTimeBtn = revive("ExtraTimeBtn", Icon::Clock, "+60 SEC", centre, &PopupLose::ReviveTime);
  // Each caption was fitted to its own button; side by side they read alike only at one size.
  std::vector<rt::Text*> captions;
  // The buttons' full parts were collected for this step, since the helper returns just the
  // rt::Button and the captions would otherwise be out of reach.
  for (const kit::ButtonParts& b : buttons) captions.push_back(b.label);
  kit::ShareSmallestFont(captions);
  // Has to follow the font change: a smaller caption is narrower, so an icon and label centred for
  // the old size would sit off the middle.
  for (const kit::ButtonParts& b : buttons) kit::CentreIconAndLabel(b);

  kit::ButtonParts again = kit::AddButton(engine, panel, "TryAgain", ButtonStyle::Warning, "TRY AGAIN", Icon::Restart,
                                          kit::kBottom, {0, 130}, {560, 160});
  OnClick(again, *lose, [](PopupLose& l) { l.TryAgain(); });
  popup.root->SetActive(false);
}

// The restart button is the one control here; no close button is added, so Restart is the way out
// that this popup offers.
void BuildRestartPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = kit::AddPopup(engine, canvas, "PopupRestart", {860, 980}, "LEVEL FAILED", kit::kAboveAdSlot);
  AddPopEffect(popup);
  auto* restart = popup.root->AddComponent<PopupRestart>();
  form.popupRestart = restart;
  // A round button picture used as a plain disc behind the icon. No rt::Button is attached, so it
  // does not react to taps.
  kit::AddImage(engine, *popup.panel, "Disc", kit::RoundButtonSprite(ButtonStyle::Warning), kit::kTop, {0, -310},
                {260, 260});
  kit::AddIcon(engine, *popup.panel, Icon::Restart, kit::kTop, {0, -300}, 140);
  kit::AddDarkLabel(engine, *popup.panel, "Message", "Don't give up!", kit::kTitleFont * 0.8f, kit::kTop, {0, -510},
                    {760, 80});
  kit::AddLabel(engine, *popup.panel, "Hint", "Try the level again.", kit::kBodyFont, kit::kTop, {0, -580}, {760, 70},
                kit::palette::kInkSoft, 0);
  kit::ButtonParts again = kit::AddButton(engine, *popup.panel, "RestartBtn", ButtonStyle::Primary, "RESTART",
                                          Icon::Restart, kit::kBottom, {0, 140}, {560, 160});
  OnClick(again, *restart, [](PopupRestart& r) { r.Restart(); });
  popup.root->SetActive(false);
}

void BuildGiftPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = kit::AddPopup(engine, canvas, "PopupGiftInter", {820, 1000}, "FREE GIFT", kit::kAboveAdSlot);
  AddPopEffect(popup);
  auto* gift = popup.root->AddComponent<PopupGiftInter>();
  gift->popupGO = popup.root;
  form.popupGiftInter = gift;
  kit::AddImage(engine, *popup.panel, "Rays", kit::RaysSprite(), kit::kTop, {0, -330}, {520, 520},
                rt::Color::Rgb(0xFFE27A).WithAlpha(0.8f));
  kit::AddIcon(engine, *popup.panel, Icon::Gift, kit::kTop, {0, -330}, 260);
  // The returned label is not kept, so this text stays as written here. If the amount that Claim
  // grants changes, change the text with it.
  kit::AddCoinAmount(engine, *popup.panel, "Amount", kit::kTop, {40, -590}, 90, "+5");
  kit::ButtonParts claim = kit::AddButton(engine, *popup.panel, "ClaimBtn", ButtonStyle::Primary, "CLAIM", Icon::Check,
                                          kit::kBottom, {0, 140}, {520, 160});
  OnClick(claim, *gift, [](PopupGiftInter& g) { g.Claim(); });
  kit::ButtonParts close = kit::AddCloseButton(engine, *popup.panel);
  // Other handlers in these builders call a single popup method; this one calls game::Click first
  // and then Close.
  OnClick(close, *gift, [](PopupGiftInter& g) {
    game::Click();
    g.Close();
  });
  popup.root->SetActive(false);
}

}  // namespace

// The returned sprites are dropped on purpose: the calls fill the static pictures, so a popup
// built later finds them already drawn.
void DrawGamePopupArt() {
  GaugeSprite();
  NeedleSprite();
}

// Returns functions, not sprites, so nothing is drawn until the caller runs them, and the work can
// be spread out. The list mirrors what BuildWinPopup uses; a picture added there should be added
// here too. Call it once the segment's card is settled, because the card is read during this call.
std::vector<std::function<rt::SpritePtr()>> WinPopupArt() {
  std::vector<std::function<rt::SpritePtr()>> art{
      kit::RibbonSprite,  // first: the longest to draw
      GaugeSprite, NeedleSprite, kit::PanelSprite, kit::PillSprite, kit::WellSprite, kit::BarSprite,
      [] { return kit::BarFillSprite(kSkinBarFillSize); }, kit::ScrewThreadSprite, kit::RaysSprite};
  // The styles of the popup's claim buttons: ad, free and plain. The style is captured by value
  // because the loop variable is gone when the function runs.
  for (ButtonStyle style : {ButtonStyle::Primary, ButtonStyle::Ads, ButtonStyle::Grey})
    art.push_back([style] { return kit::ButtonSprite(style); });
  // The stars are the celebration's, thrown as the popup opens.
  for (Icon icon : {Icon::Coin, Icon::Ad, Icon::Check, Icon::Star}) art.push_back([icon] { return kit::IconSprite(icon); });
  // With no card to show, the list simply has no card pictures. Otherwise the functions keep a
  // copy of the card, so they do not depend on the pointer staying valid.
  if (const CardData* shown = WinPopupCard()) {
    // As the skin progress shows it (CardKindLook): backs have no frame.
    art.push_back([card = *shown] { return kit::SkinCardSprite(card); });
    if (shown->cardType != CardType::BACK) art.push_back([card = *shown] { return kit::SkinFrameSprite(card); });
  }
  return art;
}

// Registers the popups with the canvas and keeps each returned place in the form. The address of
// the returned reference is stored, so the places must live on after this call.
void BuildGamePopups(rt::Engine& engine, FormGame& form, rt::GameObject& popupCanvas) {
  // Each is built when the level first opens it; most levels open one or two.
  using metascene::AddLazyPopup;
  form.popupWinPlace = &AddLazyPopup(form, popupCanvas, "PopupWin", &FormGame::popupWin, BuildWinPopup);
  // Every level ends in the win popup: its pictures are kept from one level to the next and
  // drawn ahead from the level's second frame (the first draws the level's own), a task the
  // first posts, once the level has set the segment whose card it shows.
  form.popupWinPlace->keepArt = true;
  engine.PostToMainThread([&engine, place = form.popupWinPlace] {
    engine.PostToMainThread([place] {
      // Tested when the inner task runs, not when it is posted, as the place may have gone in the
      // meantime. The engine is captured by reference and has to outlive the outer task.
      if (!place) return;
      // The list must be assigned before DrawArtAhead, which takes no arguments and works from the
      // place itself.
      place->art = WinPopupArt();
      place->DrawArtAhead();
    });
  });
  // This place and the ones below keep the default settings: no keepArt and no drawing ahead,
  // unlike the win popup.
  form.popupLosePlace = &AddLazyPopup(form, popupCanvas, "PopupLose", &FormGame::popupLose, BuildLosePopup);
  form.popupRestartPlace =
      &AddLazyPopup(form, popupCanvas, "PopupRestart", &FormGame::popupRestart, BuildRestartPopup);
  form.popupGiftInterPlace =
      &AddLazyPopup(form, popupCanvas, "PopupGiftInter", &FormGame::popupGiftInter, BuildGiftPopup);
}

}  // namespace boltfall
