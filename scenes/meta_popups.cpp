// Scene data of the meta popups: progress and prize, challenge, settings, rating, no-internet,
// warning and the testers' panel (the shop and the super-hard popups have their own files).
#include "scenes/meta_popups.h"

#include <memory>

#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "meta/cheat_panel.h"
#include "meta/level_previews.h"
#include "meta/popup_challenge.h"
#include "meta/popup_claim_prize.h"
#include "meta/popup_no_internet.h"
#include "meta/popup_progress.h"
#include "meta/popup_rating.h"
#include "meta/popup_setting.h"
#include "meta/popup_warning.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/lazy_popup.h"
#include "screens/popup_effect.h"
#include "screens/ui_kit_art.h"
#include "services/zoom_effect.h"

namespace boltfall {

namespace metascene {

// The root carries the behaviours and is what gets switched on and off; the panel under it carries
// the visible content and is what PopupEffect works on. Builders add their own behaviour to the
// root after this returns, while it is still hidden, and fill its fields before anything shows it.
kit::PopupParts HiddenPopup(rt::Engine& engine, rt::GameObject& canvas, const std::string& name, rt::Vec2 size,
                            const std::string& title, rt::Vec2 offset) {
  kit::PopupParts popup = kit::AddPopup(engine, canvas, name, size, title, offset);
  // Hidden before any behaviour is added, so no set-up runs half-wired.
  popup.root->SetActive(false);
  auto* effect = popup.root->AddComponent<PopupEffect>();
  effect->popupTf = &popup.panel->transform();
  return popup;
}

}  // namespace metascene

namespace {

using kit::ButtonStyle;
using kit::Icon;
using metascene::AddLazyPopup;
using metascene::HiddenPopup;
using metascene::OnClick;

constexpr float kTrackW = 640, kTrackH = 64;      // progress bar, reference pixels
constexpr float kChestSize = 190;
constexpr float kPreviewW = 640, kPreviewH = 860;  // challenge preview box
// kStarGap runs from centre to centre: with stars of 130 it leaves 20 pixels between two, and five
// of them span 4 * 150 + 130 = 730 of the 900-wide rating panel.
constexpr float kStarSize = 130, kStarGap = 150;
const rt::Color kFillGreen = rt::Color::Rgb(0x3DDC84);
const rt::Color kFillGold = rt::Color::Rgb(0xFFC83D);

struct TrackParts {
  rt::GameObject* go;
  rt::Image* fill;
  rt::Text* text;
  rt::GameObject* closed;
  rt::GameObject* open;
};

// One progress track: caption, bar with "progress/target" and the chest at its end.
TrackParts AddTrack(rt::Engine& engine, rt::GameObject& panel, const char* name, const char* caption,
                    rt::Vec2 position, rt::Color fillColor, Icon prize) {
  // The well is 880 wide, so its content must stay within 440 of the centre. The bar, centred at
  // -90, runs from -410 to 230 and the chest, 190 wide at 330, from 235 to 425: widening either
  // makes them overlap.
  TrackParts t{};
  rt::Image* well = kit::AddWell(engine, panel, name, kit::kCentre, position, {880, 300});
  t.go = &well->gameObject();
  kit::AddDarkLabel(engine, *t.go, "Caption", caption, kit::kBodyFont, kit::kTop, {-90, -55}, {620, 60});
  rt::Image* track = kit::AddImage(engine, *t.go, "Track", kit::BarSprite(), kit::kCentre, {-90, -40},
                                   {kTrackW, kTrackH}, rt::Color::Rgb(0x2E3F63).WithAlpha(0.4f));
  t.fill = kit::AddImage(engine, track->gameObject(), "Fill", kit::BarFillSprite({kTrackW - 12, kTrackH - 12}),
                         kit::kCentre, {0, 0}, {kTrackW - 12, kTrackH - 12}, fillColor);
  // A filled image shows part of its picture from one end instead of squeezing all of it, so the
  // bar is not distorted at low progress.
  t.fill->type = rt::Image::Type::Filled;
  t.fill->fillMethod = rt::Image::FillMethod::Horizontal;
  t.text = kit::AddLabel(engine, track->gameObject(), "Count", "0/3", 40, kit::kCentre, {0, 0}, {300, 56},
                         rt::Color::White(), 4);
  // Over the bar's left end: drawn after the bar so its fill never covers it.
  kit::AddIcon(engine, *t.go, prize, kit::kCentre, {-370, -40}, 90);
  rt::GameObject* chest = kit::AddNode(engine, *t.go, "Chest", kit::kCentre, {330, 0}, {kChestSize, kChestSize});
  // The closed and the open chest share one spot, so one of them has to be inactive. A new track
  // starts closed, with the open one switched off at the end; the popup gets both so that it can
  // swap them.
  t.closed = kit::AddNode(engine, *chest, "Closed", kit::kCentre, {0, 0}, {kChestSize, kChestSize});
  kit::AddIcon(engine, *t.closed, Icon::Gift, kit::kCentre, {0, 0}, kChestSize * 0.8f);
  kit::AddIcon(engine, *t.closed, Icon::Lock, kit::kCentre, {50, -50}, 64)->color = kit::palette::kInk;
  t.open = kit::AddNode(engine, *chest, "Open", kit::kCentre, {0, 0}, {kChestSize, kChestSize});
  kit::AddImage(engine, *t.open, "Rays", kit::RaysSprite(), kit::kCentre, {0, 0}, {kChestSize * 1.6f, kChestSize * 1.6f},
                rt::Color::Rgb(0xFFE27A).WithAlpha(0.85f));
  kit::AddIcon(engine, *t.open, Icon::Gift, kit::kCentre, {0, 10}, kChestSize * 0.9f);
  kit::AddLabel(engine, *t.open, "Label", "OPEN!", 40, kit::kBottom, {0, 0}, {200, 50}, kFillGold, 5);
  t.open->SetActive(false);
  return t;
}

// The prize of an opened chest. It opens over the progress popup.
void BuildClaimPrizePopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts prizePopup =
      HiddenPopup(engine, canvas, "PopupClaimPrize", {900, 1200}, "CHEST OPENED!", kit::kAboveAdSlot);
  auto* prize = prizePopup.root->AddComponent<PopupClaimPrize>();
  form.popupClaimPrize = prize;
  rt::GameObject& pp = *prizePopup.panel;
  // The prizes are stacked in the middle of the panel when it opens (PopupClaimPrize::Setup).
  rt::GameObject* level = kit::AddNode(engine, pp, "LevelItem", kit::kCentre, {0, 230}, {820, 440});
  prize->levelItemHolder = level;
  prize->cardNameText =
      kit::AddDarkLabel(engine, *level, "Name", "NEW SKIN", kit::kBodyFont, kit::kBottom, {0, 20}, {700, 60});
  // Screw, bracket, back and coins all use this centre, so showing two at once would draw them
  // over each other. It is 50 above the middle to keep clear of the name: a 300-high picture ends
  // at -100, while the name's box starts at -170.
  const rt::Vec2 pic{0, 50};
  kit::AddImage(engine, *level, "Glow", kit::GlowSprite(), kit::kCentre, pic, {640, 640},
                rt::Color::Rgb(0xFFE27A).WithAlpha(0.7f));
  rt::GameObject* screw = kit::AddNode(engine, *level, "Screw", kit::kCentre, pic, {300, 300});
  prize->screwGO = screw;
  // Frame and head start without a picture and are handed to the popup to be given one; the thread
  // has a fixed picture. The head comes last and overlaps the thread's upper part (thread from
  // -125 to 25, head from -55 to 115), so that the two look joined.
  prize->screwFrameImg = kit::AddImage(engine, *screw, "Frame", nullptr, kit::kCentre, {0, 0}, {300, 300});
  prize->screwThreadImg =
      kit::AddImage(engine, *screw, "Thread", kit::ScrewThreadSprite(), kit::kCentre, {0, -50}, {150, 150});
  prize->screwHeadImg = kit::AddImage(engine, *screw, "Head", nullptr, kit::kCentre, {0, 30}, {170, 170});
  rt::GameObject* bracket = kit::AddNode(engine, *level, "Bracket", kit::kCentre, pic, {300, 300});
  prize->bracketGO = bracket;
  prize->bracketImg = kit::AddImage(engine, *bracket, "Picture", nullptr, kit::kCentre, {0, 0}, {300, 300});
  rt::GameObject* back = kit::AddNode(engine, *level, "Back", kit::kCentre, pic, {300, 300});
  prize->backGO = back;
  prize->backImg = kit::AddImage(engine, *back, "Picture", nullptr, kit::kCentre, {0, 0}, {300, 300});
  rt::GameObject* coins = kit::AddNode(engine, *level, "Coins", kit::kCentre, pic, {400, 300});
  prize->coinGO = coins;
  kit::AddIcon(engine, *coins, Icon::Coin, kit::kCentre, {0, 30}, 200);
  prize->coinText = kit::AddLabel(engine, *coins, "Amount", "+200", 64, kit::kBottom, {0, 10}, {400, 80});
  rt::GameObject* journey = kit::AddNode(engine, pp, "JourneyItem", kit::kCentre, {0, -200}, {820, 300});
  prize->journeyItemHolder = journey;
  kit::AddImage(engine, *journey, "Glow", kit::GlowSprite(), kit::kCentre, {-160, 0}, {420, 420},
                rt::Color::Rgb(0xFFE27A).WithAlpha(0.6f));
  prize->journeyItemImg = kit::AddImage(engine, *journey, "Booster", nullptr, kit::kCentre, {-160, 0}, {220, 220});
  prize->journeyItemText =
      kit::AddDarkLabel(engine, *journey, "Name", "+1 DRILL", kit::kTitleFont, kit::kCentre, {130, 0}, {420, 90});
  // The booster picture starts empty and this list offers the choices by position. The order is
  // drill, screw, hint, as in GameScreenParts, and changing it changes which picture an index
  // gives.
  prize->boosterSprs = {kit::IconSprite(Icon::Drill), kit::IconSprite(Icon::Screw), kit::IconSprite(Icon::Hint)};
  kit::ButtonParts prizeContinue = kit::AddButton(engine, pp, "ContinueBtn", ButtonStyle::Primary, "CONTINUE",
                                                  Icon::Check, kit::kBottom, {0, 130}, {560, 160});
  OnClick(prizeContinue, *prize, [](PopupClaimPrize& p) { p.Continue(); });
}

// The progress popup opens after the win popup, whose medium-rectangle ad stays on screen, and
// opens the prize popup over itself (built with it: the chest's outcome is known on opening).
void BuildProgressPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = HiddenPopup(engine, canvas, "PopupProgress", {960, 1300}, "", kit::kAboveAdSlot);
  auto* progress = popup.root->AddComponent<PopupProgress>();
  form.popupProgress = progress;
  rt::GameObject& panel = *popup.panel;
  // AddRibbon hands back the text, so its parent is taken: moving or scaling that carries the
  // ribbon and its words together. The frame's own title was left empty above, since the ribbon
  // takes its place.
  progress->title = kit::AddRibbon(engine, panel, "KEEP GOING!", 820)->transform().parent();
  TrackParts levelTrack =
      AddTrack(engine, panel, "LevelProgress", "SKIN CHEST", {0, 260}, kFillGreen, Icon::Star);
  progress->levelProgressGO = levelTrack.go;
  progress->levelProgressFill = levelTrack.fill;
  progress->levelProgressText = levelTrack.text;
  progress->levelTreasureClose = levelTrack.closed;
  progress->levelTreasureOpen = levelTrack.open;
  TrackParts journeyTrack =
      AddTrack(engine, panel, "JourneyProgress", "BOOSTER CHEST", {0, -80}, kFillGold, Icon::Drill);
  progress->journeyProgressGO = journeyTrack.go;
  progress->journeyProgressFill = journeyTrack.fill;
  progress->journeytProgressText = journeyTrack.text;
  progress->journeyTreasureClose = journeyTrack.closed;
  progress->journeyTreasureOpen = journeyTrack.open;
  kit::ButtonParts next = kit::AddButton(engine, panel, "ContinueBtn", ButtonStyle::Primary, "CONTINUE", Icon::Play,
                                         kit::kBottom, {0, 140}, {560, 160});
  OnClick(next, *progress, [](PopupProgress& p) { p.Continue(); });
  progress->continueBtn = next.go;
  progress->popupClaimPrize = dynamic_cast<PopupClaimPrize*>(BuiltPopup(form.popupClaimPrize));
}

void BuildChallengePopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = HiddenPopup(engine, canvas, "PopupChallenge", {940, 1640}, "CHALLENGE!");
  auto* challenge = popup.root->AddComponent<PopupChallenge>();
  form.popupChallenge = challenge;
  rt::GameObject& panel = *popup.panel;
  kit::AddDarkLabel(engine, panel, "Caption", "Beat a special board for a big reward!", kit::kSmallFont, kit::kTop,
                    {0, -150}, {820, 60});
  rt::Image* frame = kit::AddWell(engine, panel, "PreviewFrame", kit::kCentre, {0, 90}, {kPreviewW + 40, kPreviewH + 40});
  // Starts without a picture: the previews are kept in GameConfig (see SetChallengePreviews), and
  // the popup puts the one it offers here.
  challenge->levelImg = kit::AddImage(engine, frame->gameObject(), "Preview", nullptr, kit::kCentre, {0, 0},
                                      {kPreviewW, kPreviewH});
  challenge->levelImg->preserveAspect = true;
  kit::ButtonParts play = kit::AddButton(engine, panel, "PlayBtn", ButtonStyle::Ads, "PLAY", Icon::Ad, kit::kBottom,
                                         {0, 270}, {600, 170});
  kit::AddAdMark(engine, *play.go);
  // The offer's own button asks to be tapped: it pulses while the offer shows.
  play.go->AddComponent<ZoomEffect>()->thisTf = &play.go->transform();
  OnClick(play, *challenge, [](PopupChallenge& c) { c.PlayChallenge(); });
  kit::ButtonParts no = kit::AddButton(engine, panel, "NoThanksBtn", ButtonStyle::Grey, "NO, THANKS", kit::kBottom,
                                       {0, 100}, {420, 110});
  OnClick(no, *challenge, [](PopupChallenge& c) { c.Close(); });
  challenge->nothanksGO = no.go;
}

// A toggle row: icon, name and an on/off switch made of two buttons (one shows at a time).
void AddToggle(rt::Engine& engine, rt::GameObject& panel, PopupSetting& setting, const char* name, Icon icon,
               int index, rt::Ref<rt::GameObject>& on, rt::Ref<rt::GameObject>& off, void (PopupSetting::*turnOn)(),
               void (PopupSetting::*turnOff)()) {
  // Placed from the panel's top edge, so they stay put when the panel takes its height.
  const float y = -PopupSetting::kTopRoom - PopupSetting::kRowHeight / 2 -
                  float(index) * (PopupSetting::kRowHeight + PopupSetting::kRowGap);
  // Row 0 is centred half a row below the top room and each later row one row plus one gap lower;
  // row 2 is therefore two such steps down. The constants are PopupSetting's own, as is the
  // panel's height, so a change to them belongs there.
  rt::Image* row = kit::AddWell(engine, panel, name, kit::kTop, {0, y}, {760, PopupSetting::kRowHeight});
  rt::Image* badge = kit::AddImage(engine, row->gameObject(), "IconFace", kit::RoundButtonSprite(ButtonStyle::Secondary),
                                   kit::kCentre, {-280, 0}, {120, 120});
  kit::AddIcon(engine, badge->gameObject(), icon, kit::kCentre, {0, 4}, 76);
  kit::AddDarkLabel(engine, row->gameObject(), "Name", name, kit::kBodyFont, kit::kCentre, {-40, 0}, {320, 70});
  // Two buttons of the same size in the same place, both left active here. The caller gets both,
  // so that the popup can show the one that matches the setting.
  kit::ButtonParts onBtn = kit::AddButton(engine, row->gameObject(), "On", ButtonStyle::Primary, "ON", kit::kCentre,
                                          {230, 0}, {220, 110});
  kit::ButtonParts offBtn = kit::AddButton(engine, row->gameObject(), "Off", ButtonStyle::Grey, "OFF", kit::kCentre,
                                           {230, 0}, {220, 110});
  // Tapping the switch turns it the other way.
  OnClick(onBtn, setting, [turnOff](PopupSetting& s) { (s.*turnOff)(); });
  // The captures are member pointers, so one helper serves music, sound and vibration; the popup
  // itself is passed in at the tap.
  OnClick(offBtn, setting, [turnOn](PopupSetting& s) { (s.*turnOn)(); });
  on = onBtn.go;
  off = offBtn.go;
}

void BuildSettingPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  // The panel's height is set when it opens (PopupSetting::Arrange), by whether the privacy button shows.
  kit::PopupParts popup = HiddenPopup(engine, canvas, "PopupSetting", {900, PopupSetting::PanelHeight(true)},
                                      "SETTINGS", kit::kAboveAdSlot);
  auto* setting = popup.root->AddComponent<PopupSetting>();
  form.popupSetting = setting;
  rt::GameObject& panel = *popup.panel;
  // Arrange resizes this panel. The rows hang from its top edge and the privacy button from its
  // bottom edge, so each keeps its distance from that edge at either height.
  setting->panelGO = &panel;
  AddToggle(engine, panel, *setting, "MUSIC", Icon::Music, 0, setting->musicOn, setting->musicOff,
            &PopupSetting::MusicOn, &PopupSetting::MusicOff);
  AddToggle(engine, panel, *setting, "SOUND", Icon::Sound, 1, setting->soundOn, setting->soundOff,
            &PopupSetting::SoundOn, &PopupSetting::SoundOff);
  AddToggle(engine, panel, *setting, "VIBRATE", Icon::Vibrate, 2, setting->vibrateOn, setting->vibrateOff,
            &PopupSetting::VibrateOn, &PopupSetting::VibrateOff);
  kit::ButtonParts consent =
      kit::AddButton(engine, panel, "PrivacyBtn", ButtonStyle::Secondary, "PRIVACY OPTIONS", kit::kBottom,
                     {0, PopupSetting::kBottomRoom + PopupSetting::kConsentHeight / 2}, {600, PopupSetting::kConsentHeight});
  OnClick(consent, *setting, [](PopupSetting& s) {
    game::Click();
    s.OpenConsentForm();
  });
  setting->consentFormGO = consent.go;
  OnClick(kit::AddCloseButton(engine, panel), *setting, [](PopupSetting& s) { s.Close(); });
}

void BuildRatingPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas, const std::string& storePageUrl) {
  kit::PopupParts popup = HiddenPopup(engine, canvas, "PopupRating", {900, 900}, "ENJOYING THE GAME?");
  auto* rating = popup.root->AddComponent<PopupRating>();
  form.popupRating = rating;
  rating->storePageUrl = storePageUrl;
  rating->onStar = kit::IconSprite(Icon::Star);
  rating->offStar = kit::IconSprite(Icon::StarOff);
  rt::GameObject& panel = *popup.panel;
  kit::AddDarkLabel(engine, panel, "Ask", "Tap a star to rate us!", kit::kBodyFont, kit::kTop, {0, -190}, {780, 70});
  for (int star = 1; star <= 5; ++star) {
    // Stars 1 to 5 get x = -300, -150, 0, 150 and 300; subtracting 3 puts the middle star at the
    // centre.
    kit::ButtonParts b = kit::AddButton(engine, panel, "Star" + std::to_string(star), ButtonStyle::Grey, "",
                                        kit::kCentre, {(star - 3) * kStarGap, 40}, {kStarSize, kStarSize});
    b.face->color = rt::Color(1, 1, 1, 0);  // the star itself is the button
    rt::Image* img = kit::AddImage(engine, *b.go, "Star", rating->offStar, kit::kCentre, {0, 0}, {kStarSize, kStarSize});
    // Pushed in order, so star n is at index n - 1, while RateStar below gets n itself, counted
    // from 1.
    rating->allStarImgs.push_back(img);
    // `star` is captured by value; by reference each button would read a loop variable that is
    // gone when it is tapped.
    OnClick(b, *rating, [star](PopupRating& r) { r.RateStar(star); });
  }
  kit::ButtonParts rate = kit::AddButton(engine, panel, "RateBtn", ButtonStyle::Primary, "RATE", Icon::Star,
                                         kit::kBottom, {0, 140}, {480, 150});
  OnClick(rate, *rating, [](PopupRating& r) { r.Rate(); });
  rating->rateBtn = rate.go;
  OnClick(kit::AddCloseButton(engine, panel), *rating, [](PopupRating& r) { r.Close(); });
}

void BuildNoInternetPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  kit::PopupParts popup = HiddenPopup(engine, canvas, "PopupNoInternet", {860, 880}, "NO INTERNET");
  auto* offline = popup.root->AddComponent<PopupNoInternet>();
  form.popupNoInternet = offline;
  rt::GameObject& panel = *popup.panel;
  rt::Image* signal = kit::AddImage(engine, panel, "Signal", kit::RoundButtonSprite(ButtonStyle::Grey), kit::kTop,
                                    {0, -270}, {200, 200});
  kit::AddIcon(engine, signal->gameObject(), Icon::Close, kit::kCentre, {0, 6}, 110);
  kit::AddDarkLabel(engine, panel, "Text", "Please check your connection", kit::kBodyFont, kit::kCentre, {0, -20},
                    {760, 70});
  kit::ButtonParts retry = kit::AddButton(engine, panel, "TryBtn", ButtonStyle::Primary, "TRY AGAIN", Icon::Restart,
                                          kit::kBottom, {0, 140}, {520, 150});
  OnClick(retry, *offline, [](PopupNoInternet& p) { p.Reconnect(); });
  offline->tryBtn = retry.go;
  // Lies exactly over the retry button, so the popup should show one of the two at a time. It
  // looks like a button but reports a state: with interactable off, a tap during the attempt
  // starts no second one.
  kit::ButtonParts connecting = kit::AddButton(engine, panel, "ConnectBtn", ButtonStyle::Grey, "CONNECTING...",
                                               kit::kBottom, {0, 140}, {520, 150});
  connecting.button->interactable = false;
  offline->connectBtn = connecting.go;
}

PopupWarning* BuildWarningPopup(rt::Engine& engine, rt::GameObject& canvas) {
  kit::PopupParts popup = HiddenPopup(engine, canvas, "PopupWarning", {820, 620}, "WARNING");
  auto* warning = popup.root->AddComponent<PopupWarning>();
  warning->countdownText =
      kit::AddDarkLabel(engine, *popup.panel, "Countdown", "", kit::kTitleFont, kit::kCentre, {0, -20}, {700, 100});
  return warning;
}

// Returns the panel so that AddCheatPanel can keep it, as no slot of FormGame is used for it. The
// buttons pass straight to CheatPanel methods, and levelCount is handed over before the panel
// first shows.
CheatPanel* BuildCheatPanel(rt::Engine& engine, rt::GameObject& canvas, int levelCount) {
  kit::PopupParts popup = HiddenPopup(engine, canvas, "CheatPanel", {860, 1180}, "TESTER");
  auto* cheat = popup.root->AddComponent<CheatPanel>();
  cheat->levelCount = levelCount;
  rt::GameObject& panel = *popup.panel;
  cheat->levelText = kit::AddDarkLabel(engine, panel, "Level", "LEVEL 1", kit::kTitleFont, kit::kTop, {0, -190}, {420, 90});
  // Steps of ten flank the number and steps of one sit below them, down on the left and up on the
  // right. The number's box is 420 wide, from -210 to 210, and the buttons start 255 from the
  // centre, which leaves 45 pixels free on each side.
  OnClick(kit::AddButton(engine, panel, "Minus10", ButtonStyle::Secondary, "-10", kit::kTop, {-330, -190}, {150, 110}),
          *cheat, [](CheatPanel& c) { c.StepLevel(-10); });
  OnClick(kit::AddButton(engine, panel, "Minus1", ButtonStyle::Secondary, "-1", kit::kTop, {-330, -320}, {150, 110}),
          *cheat, [](CheatPanel& c) { c.StepLevel(-1); });
  OnClick(kit::AddButton(engine, panel, "Plus1", ButtonStyle::Secondary, "+1", kit::kTop, {330, -320}, {150, 110}),
          *cheat, [](CheatPanel& c) { c.StepLevel(1); });
  OnClick(kit::AddButton(engine, panel, "Plus10", ButtonStyle::Secondary, "+10", kit::kTop, {330, -190}, {150, 110}),
          *cheat, [](CheatPanel& c) { c.StepLevel(10); });
  OnClick(kit::AddButton(engine, panel, "Jump", ButtonStyle::Primary, "PLAY LEVEL", Icon::Play, kit::kTop, {0, -330},
                         {420, 120}),
          *cheat, [](CheatPanel& c) { c.JumpToLevel(); });
  OnClick(kit::AddButton(engine, panel, "Coins", ButtonStyle::Secondary, "+1000", Icon::Coin, kit::kCentre, {0, -20},
                         {600, 130}),
          *cheat, [](CheatPanel& c) { c.GrantCoins(); });
  OnClick(kit::AddButton(engine, panel, "Boosters", ButtonStyle::Secondary, "+5 BOOSTERS", Icon::Drill, kit::kCentre,
                         {0, -180}, {600, 130}),
          *cheat, [](CheatPanel& c) { c.GrantBoosters(); });
  kit::ButtonParts hard = kit::AddButton(engine, panel, "Hard", ButtonStyle::Warning, "HARD: OFF", kit::kBottom,
                                         {0, 150}, {600, 130});
  // The button's own label is kept, so the panel can change "HARD: OFF" when the switch is
  // flipped.
  cheat->hardText = hard.label;
  OnClick(hard, *cheat, [](CheatPanel& c) { c.ToggleCheatHard(); });
  OnClick(kit::AddCloseButton(engine, panel), *cheat, [](CheatPanel& c) { c.Close(); });
  return cheat;
}

// The testers' button on the screen; the panel it opens is built on the first tap.
void AddCheatPanel(rt::Engine& engine, FormGame& form, rt::GameObject& canvas, rt::GameObject* screenCanvas,
                   int levelCount) {
  // The builder and the tap handler share this holder. It is empty until the builder runs and must
  // be shared, not copied: with a copy each, the handler would never see the panel that was built.
  auto panel = std::make_shared<rt::Ref<CheatPanel>>();
  // `boltfall::` is needed: the using declaration above brings in metascene's version, which takes
  // the form and one of its slots, and hides this one, which takes only a canvas, a name and a
  // builder.
  LazyPopup& place = boltfall::AddLazyPopup(canvas, "CheatPanel", [panel, levelCount](rt::GameObject& c) -> rt::Component* {
    *panel = BuildCheatPanel(c.engine(), c, levelCount);
    return panel->get();
  });
  if (!screenCanvas) return;
  kit::ButtonParts open = kit::AddRoundButton(engine, *screenCanvas, "CheatBtn", ButtonStyle::Grey, Icon::Settings,
                                              {0, 0.5f}, {90, 300}, 110, "TEST");
  OnClick(open, form, [panel, placeRef = rt::Ref<LazyPopup>(&place)](FormGame& f) {
    game::Click();
    f.PauseGame();
    if (CheatPanel* cheat = BuiltPopup(*panel, placeRef)) cheat->Show();
  });
}

}  // namespace

void BuildMetaPopups(rt::Engine& engine, FormGame& form, rt::GameObject& popupCanvas, rt::GameObject* screenCanvas,
                     const MetaPopupSettings& settings) {
  // Each is built when first wanted, in its stand-in's place: a level seldom shows more than two.
  AddLazyPopup(form, popupCanvas, "PopupProgress", &FormGame::popupProgress, BuildProgressPopup);
  // Comes after the progress popup, because the prize opens on top of it.
  AddLazyPopup(form, popupCanvas, "PopupClaimPrize", &FormGame::popupClaimPrize, BuildClaimPrizePopup);
  AddLazyPopup(form, popupCanvas, "PopupChallenge", &FormGame::popupChallenge, BuildChallengePopup);
  AddLazyPopup(form, popupCanvas, "PopupSuperHard", &FormGame::popupSuperHard, metascene::BuildSuperHardPopup);
  AddLazyPopup(form, popupCanvas, "PopupWinSuperHard", &FormGame::popupWinSuperHard,
               metascene::BuildWinSuperHardPopup);
  AddLazyPopup(form, popupCanvas, "PopupShop", &FormGame::popupShop, metascene::BuildShopPopup);
  AddLazyPopup(form, popupCanvas, "PopupSetting", &FormGame::popupSetting, BuildSettingPopup);
  AddLazyPopup(form, popupCanvas, "PopupRating", &FormGame::popupRating,
               [url = settings.storePageUrl](rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
                 // The address is copied into the lambda, since the popup may be built long after
                 // the settings object is gone; a reference would dangle.
                 BuildRatingPopup(engine, form, canvas, url);
               });
  AddLazyPopup(form, popupCanvas, "PopupNoInternet", &FormGame::popupNoInternet, BuildNoInternetPopup);
  // Nothing opens the warning yet: only its stand-in is in the scene.
  boltfall::AddLazyPopup(popupCanvas, "PopupWarning",
                         [](rt::GameObject& canvas) -> rt::Component* { return BuildWarningPopup(canvas.engine(), canvas); });
  if (settings.isMkt) AddCheatPanel(engine, form, popupCanvas, screenCanvas, settings.normalLevelCount);
}

void SetChallengePreviews(GameConfig& config, const LevelShelf& challengeLevels, bool drawInFrame) {
  // A set for the same number of levels is kept, so repeated calls do not throw away previews
  // already made. For example, a shelf of 20 levels keeps a set of 20, but replaces a set of 19.
  if (!config.allSpecialLevelImgs || config.allSpecialLevelImgs->size() != challengeLevels.size())
    config.allSpecialLevelImgs = std::make_shared<LevelPreviews>(challengeLevels);
  // Set on each call, also for a set that was kept; the check above has made sure that the pointer
  // is not null.
  config.allSpecialLevelImgs->drawInFrame = drawInFrame;
}

}  // namespace boltfall
