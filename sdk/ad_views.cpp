/*
 * Builds the simulated ads and the consent dialog as trees of UI objects. The Create functions
 * share the helpers at the top, whose white sprites are drawn once and tinted for each use. Only
 * the full-screen ad changes over time: Update advances elapsed_, which decides when the close
 * button appears and when the reward is earned. Closing an ad or answering the dialog only calls
 * back; the objects stay until something else removes them.
 */
#include "sdk/ad_views.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/engine.h"
#include "runtime/render/art_image.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect_transform.h"
#include "runtime/ui/ui_text.h"

namespace rt {

namespace {

// Palette of test ads: deep blue backdrop, white card, a loud yellow "Test ad" badge.
const Color kBackdropTop = Color::Rgb(0x1B2A4E), kBackdropBottom = Color::Rgb(0x0B1226);
const Color kCard = Color::Rgb(0xF7F9FC), kCardText = Color::Rgb(0x1B2A4E), kCardSubtle = Color::Rgb(0x5B6B86);
const Color kBadge = Color::Rgb(0xFFD23F), kBadgeText = Color::Rgb(0x1B1B1B);
const Color kAction = Color::Rgb(0x2EC27E), kCloseBack = Color(0, 0, 0, 0.55f);
const Color kRewardTrack = Color(1, 1, 1, 0.18f), kRewardFill = Color::Rgb(0xFFD23F);
const Color kDim = Color(0, 0, 0, 0.6f);

// Layout, reference pixels.
constexpr float kCardWidth = 860, kCardHeight = 1100, kCardFromCentre = 60;
// Used both as the pixel size of the drawn sprite and as its layout size in the full-screen card.
constexpr float kArtSize = 420;
constexpr float kBadgeWidth = 230, kBadgeHeight = 72, kEdgeMargin = 56;
constexpr float kCloseSize = 110;
constexpr float kActionWidth = 560, kActionHeight = 140;
constexpr float kRewardBarWidth = 860, kRewardBarHeight = 28, kRewardBarFromBottom = 220;
constexpr float kDialogWidth = 900, kDialogHeight = 900, kChoiceWidth = 370, kChoiceHeight = 130;

// A white rounded rectangle, nine-sliced so one sprite serves every panel and button.
SpritePtr PanelSprite() {
  // The sprite is drawn on the first call and shared by later ones, so callers must tint the image
  // and not alter the sprite.
  static const SpritePtr sprite = [] {
    constexpr float size = 96, radius = 40;
    ArtImage image(static_cast<int>(size), static_cast<int>(size));
    image.Fill(Shape::RoundedRect({0, 0, size, size}, radius), Color::White());
    // The border is 2 pixels wider than the radius, which keeps the whole curve inside the
    // unstretched corners. Of the 96 pixels, 96 - 2 * 42 = 12 are left in the middle to stretch.
    return image.ToSprite("ad_panel", 100, {0.5f, 0.5f}, SpriteBorder{radius + 2, radius + 2, radius + 2, radius + 2});
  }();
  return sprite;
}

SpritePtr CircleSprite() {
  static const SpritePtr sprite = [] {
    constexpr float size = 128;
    ArtImage image(static_cast<int>(size), static_cast<int>(size));
    // The radius is 63 in a 128-pixel image, so a one-pixel margin keeps the edge from being cut
    // off.
    image.Fill(Shape::Circle({size / 2, size / 2}, size / 2 - 1), Color::White());
    return image.ToSprite("ad_circle");
  }();
  return sprite;
}

SpritePtr BackdropSprite() {
  static const SpritePtr sprite = [] {
    // The gradient runs along the height only, so a narrow strip is enough to stretch over the
    // screen.
    ArtImage image(8, 256);
    image.Fill(Shape::RoundedRect({0, 0, 8, 256}, 0), Paint::Linear({0, 0}, {0, 256}, kBackdropTop, kBackdropBottom));
    return image.ToSprite("ad_backdrop");
  }();
  return sprite;
}

// The advertised "product": a glossy badge with a play triangle, so the card reads as an ad.
SpritePtr ArtSprite() {
  static const SpritePtr sprite = [] {
    // Here c is 210 and r is 176.4, which leaves 33.6 pixels around the disc for the offset,
    // blurred shadow.
    constexpr float size = kArtSize, c = size / 2, r = size * 0.42f;
    ArtImage image(static_cast<int>(size), static_cast<int>(size));
    Shape disc = Shape::Circle({c, c}, r);
    image.Shadow(disc, {0, 10}, 18, Color(0, 0, 0, 0.3f));
    image.Fill(disc, Paint::Radial({c - r * 0.3f, c - r * 0.4f}, r * 1.6f, Color::Rgb(0x7FB3FF), Color::Rgb(0x3056D3)));
    image.Highlight(disc, 10, 26, Color(1, 1, 1, 0.45f));
    // The tip reaches further from the centre than the left edge does (0.45 r against 0.28 r),
    // which puts the triangle's centre of mass almost on the disc's centre.
    image.Fill(Shape::Polygon({{c - r * 0.28f, c - r * 0.4f}, {c + r * 0.45f, c}, {c - r * 0.28f, c + r * 0.4f}}),
               Color::White());
    return image.ToSprite("ad_art");
  }();
  return sprite;
}

// The RectTransform is added here, so callers can use GetComponent on the result without a null
// check.
GameObject* AddRect(Engine& engine, Transform* parent, const std::string& name) {
  GameObject* go = engine.CreateObject(name, parent);
  go->AddComponent<RectTransform>();
  return go;
}

Image* AddImage(GameObject* go, SpritePtr sprite, Color color, bool sliced, bool catchesPointer) {
  auto* image = go->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
  // Decorative images pass false, so a tap on them goes to the button or backdrop behind.
  image->raycastTarget = catchesPointer;
  return image;
}

Text* AddLabel(Engine& engine, Transform* parent, const std::string& text, float size, Color color, Vec2 anchor,
               Vec2 position, Vec2 box) {
  GameObject* go = AddRect(engine, parent, "Label");
  go->GetComponent<RectTransform>()->Place(anchor, position, box);
  auto* label = go->AddComponent<Text>(text, size);
  label->color = color;
  return label;
}

// The yellow "TEST AD" pill every ad carries.
void AddTestBadge(Engine& engine, Transform* parent, Vec2 anchor, Vec2 position, float scale = 1) {
  GameObject* badge = AddRect(engine, parent, "TestAdBadge");
  // Box and font scale together: at 0.8 the pill is 184 by 57.6 with 32-pixel text.
  badge->GetComponent<RectTransform>()->Place(anchor, position, Vec2{kBadgeWidth, kBadgeHeight} * scale);
  AddImage(badge, PanelSprite(), kBadge, true, false);
  AddLabel(engine, &badge->transform(), "TEST AD", 40 * scale, kBadgeText, {0.5f, 0.5f}, {0, 0},
           Vec2{kBadgeWidth, kBadgeHeight} * scale);
}

Button* AddButton(Engine& engine, Transform* parent, const std::string& name, const std::string& caption, Color back,
                  Vec2 anchor, Vec2 position, Vec2 size, float fontSize, SpritePtr sprite) {
  GameObject* go = AddRect(engine, parent, name);
  go->GetComponent<RectTransform>()->Place(anchor, position, size);
  AddImage(go, std::move(sprite), back, true, true);
  AddLabel(engine, &go->transform(), caption, fontSize, Color::White(), {0.5f, 0.5f}, {0, 0}, size);
  return go->AddComponent<Button>();
}

}  // namespace

GameObject* CreateAdCanvas(Engine& engine, Transform* parent, const std::string& name, int sortingOrder) {
  GameObject* go = engine.CreateObject(name, parent);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->overrideSorting = true;
  return go;
}

bool FullScreenAdView::canClose() const { return elapsed_ >= spec.closeAfter; }

void FullScreenAdView::Update() {
  if (closed_) return;
  // Unscaled time keeps the countdown going while the game's own time is slowed or paused.
  elapsed_ += engine().time().unscaledDeltaTime;
  const bool closable = canClose();
  // The state is compared first, so the button is switched only when it really changes.
  if (closeButton_ && closeButton_->gameObject().activeSelf() != closable) closeButton_->gameObject().SetActive(closable);
  if (countdownGO_) {
    countdownGO_->SetActive(!closable);
    // Rounding up keeps the number above 0 until the ad can be closed: with closeAfter 5 and 0.2 s
    // elapsed, 4.8 shows as 5, and the last second shows as 1.
    if (countdownText_)
      countdownText_->text = std::to_string(static_cast<int>(std::ceil(std::max(0.f, spec.closeAfter - elapsed_))));
  }
  // A negative rewardAfter marks an ad without a reward.
  if (spec.rewardAfter < 0) return;
  // The test for zero avoids a division by zero and shows a full bar instead.
  if (rewardFill_) rewardFill_->fillAmount = spec.rewardAfter > 0 ? std::min(1.f, elapsed_ / spec.rewardAfter) : 1;
  if (!rewardEarned_ && elapsed_ >= spec.rewardAfter) {
    // The flag is set before the callback, so the reward is reported once per view. It depends on
    // watch time, not on closing: if rewardAfter is 15 and the ad is closed at 10 s, Update
    // returns early from then on and no reward follows.
    rewardEarned_ = true;
    if (rewardText_) rewardText_->text = "Reward earned!";
    if (onRewardEarned) onRewardEarned();
  } else if (!rewardEarned_ && rewardText_) {
    rewardText_->text =
        "Reward in " + std::to_string(static_cast<int>(std::ceil(spec.rewardAfter - elapsed_))) + " s";
  }
}

void FullScreenAdView::Close() {
  // Taps that come too early and repeated closes are ignored. Setting closed_ before the callback
  // means a Close made from inside onClosed does nothing.
  if (closed_ || !canClose()) return;
  closed_ = true;
  if (onClosed) onClosed();
}

FullScreenAdView* CreateFullScreenAdView(Engine& engine, Transform* canvasParent, const FullScreenAdSpec& spec) {
  GameObject* root = AddRect(engine, canvasParent, spec.format + "Ad");
  root->GetComponent<RectTransform>()->Stretch();
  // The backdrop catches every tap, so nothing under the ad can be touched.
  AddImage(root, BackdropSprite(), Color::White(), false, true);
  auto* view = root->AddComponent<FullScreenAdView>();
  view->spec = spec;
  Transform* t = &root->transform();

  // Positions refer to the centre of a box, so half its size is added to the margin: x = 56 + 115
  // = 171 and y = -56 - 36 = -92 from the top left corner.
  AddTestBadge(engine, t, {0, 1}, {kEdgeMargin + kBadgeWidth / 2, -kEdgeMargin - kBadgeHeight / 2});

  GameObject* card = AddRect(engine, t, "Card");
  card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, kCardFromCentre}, {kCardWidth, kCardHeight});
  AddImage(card, PanelSprite(), kCard, true, false);
  GameObject* art = AddRect(engine, &card->transform(), "Art");
  art->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -60 - kArtSize / 2}, {kArtSize, kArtSize});
  AddImage(art, ArtSprite(), Color::White(), false, false);
  // Room for two lines: a long format name wraps.
  AddLabel(engine, &card->transform(), "Simulated " + spec.format + " ad", 54, kCardText, {0.5f, 0.5f}, {0, -10},
           {kCardWidth - 80, 150});
  AddLabel(engine, &card->transform(), "Served by " + spec.network, 40, kCardSubtle, {0.5f, 0.5f}, {0, -120},
           {kCardWidth - 80, 60});
  // A unit id is long enough to wrap: two lines of room, clear of the network line.
  AddLabel(engine, &card->transform(), "Unit " + spec.adUnit, 30, kCardSubtle, {0.5f, 0.5f}, {0, -205},
           {kCardWidth - 80, 90});
  view->actionButton_ = AddButton(engine, &card->transform(), "Action", "Learn more", kAction, {0.5f, 0},
                                  {0, 60 + kActionHeight / 2}, {kActionWidth, kActionHeight}, 56, PanelSprite());
  // The listeners hold this Ref and test it before use, because a raw pointer could not tell them
  // whether the view still exists.
  rt::Ref<FullScreenAdView> self = view;
  view->actionButton_->AddListener([self] {
    // A click neither closes the ad nor stops its clock, and it can be reported more than once.
    if (self && !self->closed_ && self->onClicked) self->onClicked();
  });

  // The close button and the countdown share this spot, 111 pixels in from both edges. Update
  // shows exactly one of them at a time.
  const Vec2 corner{-kEdgeMargin - kCloseSize / 2, -kEdgeMargin - kCloseSize / 2};
  view->closeButton_ = AddButton(engine, t, "Close", "\xC3\x97", kCloseBack, {1, 1}, corner, {kCloseSize, kCloseSize},
                                 72, CircleSprite());
  view->closeButton_->AddListener([self] {
    if (self) self->Close();
  });
  GameObject* countdown = AddRect(engine, t, "Countdown");
  countdown->GetComponent<RectTransform>()->Place({1, 1}, corner, {kCloseSize, kCloseSize});
  AddImage(countdown, CircleSprite(), kCloseBack, false, false);
  view->countdownText_ = AddLabel(engine, &countdown->transform(), "", 56, Color::White(), {0.5f, 0.5f}, {0, 0},
                                  {kCloseSize, kCloseSize});
  view->countdownGO_ = countdown;

  // Without a reward these widgets are not created, which is why Update tests rewardFill_ and
  // rewardText_ before using them.
  if (spec.rewardAfter >= 0) {
    GameObject* track = AddRect(engine, t, "RewardBar");
    track->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, kRewardBarFromBottom},
                                                {kRewardBarWidth, kRewardBarHeight});
    AddImage(track, PanelSprite(), kRewardTrack, true, false);
    GameObject* fill = AddRect(engine, &track->transform(), "Fill");
    fill->GetComponent<RectTransform>()->Stretch();
    Image* fillImage = AddImage(fill, nullptr, kRewardFill, false, false);
    // AddImage sets only the sliced or simple type, so the type is replaced here to make
    // fillAmount drive the bar.
    fillImage->type = Image::Type::Filled;
    fillImage->fillAmount = 0;
    view->rewardFill_ = fillImage;
    view->rewardText_ = AddLabel(engine, t, "", 46, Color::White(), {0.5f, 0},
                                 {0, kRewardBarFromBottom + 80}, {kRewardBarWidth, 70});
  }
  // Show the first frame's state at once (countdown number, hidden close button).
  view->Update();
  return view;
}

GameObject* CreateBannerAdView(Engine& engine, Transform* parent, const std::string& caption, Color background,
                               std::function<void()> onClicked) {
  GameObject* strip = AddRect(engine, parent, "BannerAd");
  auto* rect = strip->GetComponent<RectTransform>();
  // The anchors span the parent's width and sizeDelta adds 0 to it, so the strip is as wide as its
  // parent. With the pivot on the bottom edge, it grows upward from there.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 0};
  rect->pivot = {0.5f, 0};
  rect->sizeDelta = {0, kAdBannerHeight};
  AddImage(strip, nullptr, background, false, true);
  AddTestBadge(engine, &strip->transform(), {0, 0.5f}, {40 + kBadgeWidth * 0.4f, 0}, 0.8f);
  // The caption sits 90 pixels right of centre to clear the badge. On a parent 1080 wide the badge
  // covers 40 to 224 and the caption box 250 to 1010.
  AddLabel(engine, &strip->transform(), caption, 42, Color::White(), {0.5f, 0.5f}, {90, 0}, {760, 80});
  // The button is on the strip itself, so the whole banner is clickable and not just the caption.
  strip->AddComponent<Button>()->AddListener(std::move(onClicked));
  return strip;
}

GameObject* CreateMrecAdView(Engine& engine, Transform* parent, const std::string& caption,
                             std::function<void()> onClicked) {
  GameObject* box = AddRect(engine, parent, "MrecAd");
  // With the pivot on the bottom edge, half of the spare slot height goes below the box, which
  // leaves the same gap above it.
  box->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, (kAdMrecSlotHeight - kAdMrecSize.y) / 2}, kAdMrecSize,
                                            {0.5f, 0});
  AddImage(box, PanelSprite(), kCard, true, true);
  constexpr float artSize = kAdMrecSize.y * 0.5f, inset = 20, badgeScale = 0.7f;
  GameObject* art = AddRect(engine, &box->transform(), "Art");
  art->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 45}, {artSize, artSize});
  AddImage(art, ArtSprite(), Color::White(), false, false);
  // At scale 0.7 the badge is 161 by 50.4, so its centre lies at 100.5 and -45.2, and its corner
  // is 20 pixels from both edges.
  AddTestBadge(engine, &box->transform(), {0, 1},
               {inset + kBadgeWidth * badgeScale / 2, -inset - kBadgeHeight * badgeScale / 2}, badgeScale);
  AddLabel(engine, &box->transform(), caption, 32, kCardText, {0.5f, 0}, {0, 60}, {kAdMrecSize.x - 40, 56});
  box->AddComponent<Button>()->AddListener(std::move(onClicked));
  return box;
}

GameObject* CreateConsentDialog(Engine& engine, Transform* parent, std::function<void(bool accepted)> onChoice) {
  GameObject* root = AddRect(engine, parent, "ConsentDialog");
  root->GetComponent<RectTransform>()->Stretch();
  // The dimmed layer covers the parent and takes taps outside the panel. It has no listener, so
  // the two buttons are the only way to answer.
  AddImage(root, nullptr, kDim, false, true);
  GameObject* panel = AddRect(engine, &root->transform(), "Panel");
  panel->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {kDialogWidth, kDialogHeight});
  AddImage(panel, PanelSprite(), kCard, true, true);
  Transform* p = &panel->transform();
  AddTestBadge(engine, p, {0.5f, 1}, {0, -50 - kBadgeHeight / 2});
  AddLabel(engine, p, "Your privacy choices", 58, kCardText, {0.5f, 1}, {0, -200}, {kDialogWidth - 80, 90});
  AddLabel(engine, p, "We and our ad partners use device data to show and measure ads. You can change this at any "
                      "time in Settings.", 40, kCardSubtle, {0.5f, 0.5f}, {0, 20}, {kDialogWidth - 120, 300});
  // Both button listeners copy the choose lambda. Sharing one function between the copies lets the
  // first answer disable the other button too.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(onChoice));
  auto choose = [shared](bool accepted) {
    // One answer per dialog, even if both buttons are tapped in one frame.
    if (!*shared) return;
    // The callback is moved to a local and the shared one emptied before the call, so a second
    // answer finds nothing to run. The local also stays alive if the callback destroys the dialog
    // along with its listeners. A moved-from function is not guaranteed to be empty, hence the
    // explicit reset.
    auto run = std::move(*shared);
    *shared = nullptr;
    run(accepted);
  };
  // Spare width is split into three equal gaps: (900 - 740) / 3 = 53.3. The button centres then
  // lie 211.7 pixels left and right of the middle.
  const float gap = (kDialogWidth - 2 * kChoiceWidth) / 3;
  AddButton(engine, p, "Reject", "Reject all", kCardSubtle, {0.5f, 0},
            {-(gap + kChoiceWidth) / 2, 60 + kChoiceHeight / 2}, {kChoiceWidth, kChoiceHeight}, 46, PanelSprite())
      ->AddListener([choose] { choose(false); });
  AddButton(engine, p, "Accept", "Accept all", kAction, {0.5f, 0}, {(gap + kChoiceWidth) / 2, 60 + kChoiceHeight / 2},
            {kChoiceWidth, kChoiceHeight}, 46, PanelSprite())
      ->AddListener([choose] { choose(true); });
  return root;
}

}  // namespace rt
