/*
 * Builds the game screen in code and stores its pieces in the FormGame that answers the clicks.
 * BuildGameScreen makes the canvases in turn: the top and bottom bars, the win effects, the popups
 * and the flying coin. Buttons reach the form through OnClick, while the booster buttons are
 * handed back in GameScreenParts for the caller to wire up. The top bar has to come before the
 * normal bottom bar, which reads buttons the first one stored in the form. The super-hard bar is
 * only registered here and gets built on demand.
 */
#include "scenes/game_screen.h"

#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_rect_transform.h"
#include "save/data_manager.h"
#include "screens/inter_reward.h"
#include "screens/lazy_popup.h"
#include "screens/no_way_out.h"
#include "screens/ui_kit.h"
#include "screens/win_effect.h"

namespace boltfall {

namespace {

using kit::ButtonStyle;
using kit::Icon;

// Layout, reference pixels from the top or bottom middle of the 1080-wide canvas.
constexpr float kTopRow = -120;            // settings, shop and the coin counter
// The rows lie 170 apart and the side buttons are 140 high, which leaves 30 between a button and
// the one below it.
constexpr float kSecondRow = -290;         // the level label between the side buttons
constexpr float kSideX = 440;              // round buttons at the sides
constexpr float kSideButton = 140;         // their diameter
// 160 from the settings button's centre at -440, so the two 140-wide buttons keep a gap of 20.
constexpr float kShopX = -280;             // the shop sits beside the settings button
constexpr float kCoinX = 330;              // centre of the coin counter
// The label reaches 310 to each side, and the side buttons begin at 440 - 70 = 370, so 60 stays
// free.
constexpr float kLevelWidth = 620;         // the level label's room between the side buttons
constexpr float kBottomRow = 270;          // centre of the bottom bar's row, clear of the banner
constexpr float kNoWayOutFont = 44;         // the "no way out" caption
// The caption's box is 44 * 1.4 = 61.6 high, so its lower edge is about 119 above the row's
// centre, clear of the booster buttons, which reach 90.
constexpr float kNoWayOutAbove = 150;       // its centre above the bottom bar's row
constexpr float kNoWayOutWidth = 700;       // about its text: it is moved off the board's pieces
constexpr float kBoosterButton = 180;
// 180-wide buttons at this spacing have 40 between them, and the outer ones end at 220 + 90 = 310,
// short of the side buttons at 370.
constexpr float kBoosterSpacing = 220;
constexpr float kLevelFont = 84;
constexpr float kTimerWidth = 300, kTimerHeight = 96;
constexpr float kBadgeSize = 70;
constexpr float kFlyingCoinSize = 130;

rt::GameObject* AddCanvas(rt::Engine& engine, const char* name, int order) {
  rt::GameObject* go = engine.CreateObject(name);
  go->AddComponent<rt::Canvas>()->sortingOrder = order;
  return go;
}

// The listener holds an rt::Ref and tests it at each click, so a button that outlives the form
// does nothing instead of calling into a dead object.
template <class F>
void OnClick(const kit::ButtonParts& parts, FormGame& form, F f) {
  rt::Ref<FormGame> ref = &form;
  parts.button->AddListener([ref, f] {
    if (ref) f(*ref);
  });
}

// Takes a pointer to a record field, so one reader serves the three boosters. Without a
// DataManager the stock counts as 0, and the button then shows its add badge.
int Stock(int PlayerRecord::*field) { return DataManager::Exists() ? DataManager::Ins().dataSaved.*field : 0; }

// Makes both badges whatever the stock, since the caller gets them in the result and can switch
// between them later. Exactly one starts active: a stock of 3 shows the count badge with "3", a
// stock of 0 shows the add badge.
GameScreenParts::Booster AddBooster(rt::Engine& engine, rt::GameObject& bar, const char* name, Icon icon,
                                    const char* caption, float x, int stock) {
  GameScreenParts::Booster booster;
  kit::ButtonParts parts =
      kit::AddRoundButton(engine, bar, name, ButtonStyle::Secondary, icon, kit::kCentre, {x, 0}, kBoosterButton, caption);
  booster.button = parts.go;
  kit::BadgeParts count = kit::AddBadge(engine, *parts.go, kit::BadgeKind::Count, kBadgeSize, std::to_string(stock));
  kit::BadgeParts add = kit::AddBadge(engine, *parts.go, kit::BadgeKind::Add, kBadgeSize);
  booster.quantityGO = count.go;
  booster.quantityText = count.text;
  booster.quantityAdd = add.go;
  count.go->SetActive(stock > 0);
  add.go->SetActive(stock <= 0);
  // A plain slot until the booster's own component takes its place.
  parts.go->AddComponent<BoosterSlot>();
  return booster;
}

// The captions of a bar's buttons ("DRILL", "REMOVE", "HINT") in one size: the longest's fit.
void ShareCaptionFont(rt::GameObject& bar) {
  // Looks only at the bar's direct children and takes those with a child named "Caption" that
  // carries a text, so buttons without a caption are passed over. Inactive buttons are not
  // filtered out.
  std::vector<rt::Text*> captions;
  for (const rt::Transform* button : bar.transform().children())
    if (const rt::Transform* caption = button->Find("Caption"))
      if (auto* text = caption->gameObject().GetComponent<rt::Text>()) captions.push_back(text);
  kit::ShareSmallestFont(captions);
}

void BuildTopBar(rt::Engine& engine, FormGame& form, rt::GameObject& canvas, GameScreenParts& parts) {
  // With the pivot on its top edge the thin bar hangs down from its anchor, and the negative row
  // offsets place its children below it.
  rt::GameObject* top = kit::AddNode(engine, canvas, "TopBar", kit::kTop, {0, 0}, {1080, 10});
  top->GetComponent<rt::RectTransform>()->pivot = {0.5f, 1};
  form.topBar = top;

  kit::ButtonParts settings = kit::AddRoundButton(engine, *top, "SettingBtn", ButtonStyle::Secondary, Icon::Settings,
                                                  kit::kCentre, {-kSideX, kTopRow}, kSideButton);
  OnClick(settings, form, [](FormGame& f) { f.OpenPopupSetting(); });
  parts.settingsBtn = settings.go;

  // The game scene copies this label's anchor, position and size for its rescue header, so moving
  // or resizing the label moves that header too.
  form.levelText = kit::AddLabel(engine, *top, "LevelText", "LEVEL 1", kLevelFont, kit::kCentre, {0, kSecondRow},
                                 {kLevelWidth, kLevelFont * 1.4f}, rt::Color::White(), 7);

  kit::CounterParts coins = kit::AddCoinCounter(engine, *top, kit::kCentre, {kCoinX, kTopRow}, 320);
  form.coinText = coins.text;

  kit::ButtonParts shop = kit::AddRoundButton(engine, *top, "ShopBtn", ButtonStyle::Warning, Icon::Shop, kit::kCentre,
                                              {kShopX, kTopRow}, kSideButton);
  OnClick(shop, form, [](FormGame& f) { f.OpenPopupShop(); });
  form.shopBtn = shop.go;
  // The alert badge is kept in the form and starts hidden, as does the one on the super-hard
  // button.
  form.shopNoti = kit::AddBadge(engine, *shop.go, kit::BadgeKind::Alert, kBadgeSize * 0.8f).go;
  form.shopNoti->SetActive(false);

  kit::ButtonParts superHard = kit::AddRoundButton(engine, *top, "SuperHardBtn", ButtonStyle::Danger, Icon::Clock,
                                                   kit::kCentre, {kSideX, kSecondRow}, kSideButton);
  OnClick(superHard, form, [](FormGame& f) { f.OpenPopupSuperHard(); });
  form.superHardBtnGO = superHard.go;
  form.superHardNoti = kit::AddBadge(engine, *superHard.go, kit::BadgeKind::Alert, kBadgeSize * 0.8f).go;
  form.superHardNoti->SetActive(false);

  // Super-hard mode: the back button takes the shop's place and the timer sits under the label.
  kit::ButtonParts back = kit::AddRoundButton(engine, *top, "SuperHardBackBtn", ButtonStyle::Danger, Icon::Back,
                                              kit::kCentre, {-kSideX, kSecondRow}, kSideButton);
  OnClick(back, form, [](FormGame& f) { f.BackNormal(); });
  // Sits at the left end of the label's row, opposite the super-hard button, and stays inactive
  // until super-hard mode needs it.
  form.superHardBackBtn = back.go;
  back.go->SetActive(false);

  // Centred at -290 - 120 = -410, the pill's top edge is at -362. The label's box ends near -349,
  // so about 13 stays free between them.
  rt::Image* timer = kit::AddImage(engine, *top, "SuperHardCount", kit::PillSprite(), kit::kCentre,
                                   {0, kSecondRow - 120}, {kTimerWidth, kTimerHeight});
  kit::AddIcon(engine, timer->gameObject(), Icon::Clock, {0, 0.5f}, {56, 2}, 70);
  // The text is shifted 30 to the right and its box is 90 narrower than the pill, which leaves
  // room for the clock at the left end.
  form.superHardCountText = kit::AddLabel(engine, timer->gameObject(), "Time", "00:00", 56, kit::kCentre, {30, 0},
                                          {kTimerWidth - 90, kTimerHeight});
  form.superHardCount = &timer->gameObject();
  timer->gameObject().SetActive(false);
}

// Needs BuildTopBar to have run on the same form: the list of buttons hidden in the tutorial takes
// shopBtn and superHardBtnGO from it, and they would be stale or unset otherwise.
void BuildNormalBottom(rt::Engine& engine, FormGame& form, rt::GameObject& canvas, GameScreenParts& parts) {
  rt::GameObject* bottom = kit::AddNode(engine, canvas, "NormalBottom", kit::kBottom, {0, kBottomRow}, {1080, 240});
  form.normalBottom = bottom;

  kit::ButtonParts restart = kit::AddRoundButton(engine, *bottom, "RestartBtn", ButtonStyle::Warning, Icon::Restart,
                                                 kit::kCentre, {-kSideX, 0}, kSideButton);
  OnClick(restart, form, [](FormGame& f) { f.Restart(); });
  form.restartBtn = restart.go;
  // Shown over the bottom bar while the board can no longer be won.
  rt::Text* noWayOut = kit::AddLabel(engine, *bottom, "NoWayOutText", "No way out: tap restart", kNoWayOutFont,
                                     kit::kCentre, {0, kNoWayOutAbove}, {kNoWayOutWidth, kNoWayOutFont * 1.4f},
                                     rt::Color::Rgb(0xFFD166));
  noWayOut->gameObject().SetActive(false);
  // The watcher sits on the bar and not on the caption, so hiding the caption does not deactivate
  // the object that carries the watcher.
  auto* watch = bottom->AddComponent<NoWayOut>();
  watch->restartBtn = restart.go;
  watch->caption = &noWayOut->gameObject();

  // Stocks are read once, while the bar is being built. The parts are kept because the game scene
  // passes each button with its badges on to BuildBoosters.
  parts.drill = AddBooster(engine, *bottom, "BoosterDrill", Icon::Drill, "DRILL", -kBoosterSpacing,
                           Stock(&PlayerRecord::boosterDrill));
  parts.screw = AddBooster(engine, *bottom, "BoosterScrew", Icon::Screw, "REMOVE", 0, Stock(&PlayerRecord::boosterScrew));
  parts.hint = AddBooster(engine, *bottom, "BoosterHint", Icon::Hint, "HINT", kBoosterSpacing,
                          Stock(&PlayerRecord::boosterHint));
  // These lookups rely on the slot AddBooster put on each button. They hold the plain slots, so a
  // component that replaces one has to update the form's pointer as well.
  form.boosterDrill = parts.drill.button->GetComponent<BoosterSlot>();
  form.boosterScrew = parts.screw.button->GetComponent<BoosterSlot>();
  form.boosterHint = parts.hint.button->GetComponent<BoosterSlot>();

  kit::ButtonParts skip = kit::AddRoundButton(engine, *bottom, "SkipBtn", ButtonStyle::Primary, Icon::Skip,
                                              kit::kCentre, {kSideX, 0}, kSideButton, "SKIP");
  OnClick(skip, form, [](FormGame& f) { f.Skip(); });
  kit::AddAdMark(engine, *skip.go, 56);
  form.skipBtn = skip.go;
  skip.go->SetActive(false);
  // Has to follow the last captioned button: SKIP takes part in the shared size although its
  // button is hidden, and a caption added later would keep its own size.
  ShareCaptionFont(*bottom);

  // The first level teaches the board alone.
  form.tutHideBtns = {restart.go, form.shopBtn, form.superHardBtnGO, parts.hint.button};
}

// Runs when the lazy place set up in BuildGameScreen asks for the bar. It leaves the result in
// form.superHardBottom, where that place's builder picks it up.
void BuildSuperHardBottom(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  rt::GameObject* bottom = kit::AddNode(engine, canvas, "SuperHardBottom", kit::kBottom, {0, kBottomRow}, {1080, 240});
  form.superHardBottom = bottom;
  struct Tool {
    const char* name;
    Icon icon;
    const char* caption;
    float x;
    // A pointer to the form's method, so a single loop can wire up every tool.
    void (FormGame::*handler)();
  };
  for (const Tool& tool : {Tool{"SuperHardReplay", Icon::Restart, "REPLAY", -kBoosterSpacing, &FormGame::RewardReplay},
                           Tool{"SuperHardScrew", Icon::Screw, "REMOVE", 0, &FormGame::SuperHardScrew},
                           Tool{"SuperHardHint", Icon::Hint, "HINT", kBoosterSpacing, &FormGame::SuperHardHint}}) {
    kit::ButtonParts parts = kit::AddRoundButton(engine, *bottom, tool.name, ButtonStyle::Secondary, tool.icon, kit::kCentre,
                                                 {tool.x, 0}, kBoosterButton, tool.caption);
    // Copied out because the listener outlives this loop and its temporary table. Capturing the
    // tool by reference would leave the click reading freed memory.
    auto handler = tool.handler;
    OnClick(parts, form, [handler](FormGame& f) { (f.*handler)(); });
    rt::GameObject* mark = kit::AddAdMark(engine, *parts.go, 64);
    // Each tool gets an ad mark, but only the hint's is kept in the form, so it alone can be
    // switched there later. The handler, not the name, picks it out.
    if (tool.handler == &FormGame::SuperHardHint) form.superHardHintAds = mark;
  }
  ShareCaptionFont(*bottom);
  // Handed over inactive, so building the bar does not by itself put it on screen.
  bottom->SetActive(false);
}

// Makes one full-canvas object for each kind, all inactive. Their order in form.winEffects follows
// the list in the loop, so reordering it changes what an index into that vector means.
void BuildWinEffects(rt::Engine& engine, FormGame& form) {
  rt::GameObject* canvas = AddCanvas(engine, "WinEffectCanvas", kWinEffectOrder);
  for (WinEffect::Kind kind : {WinEffect::Kind::CornerCannons, WinEffect::Kind::Rain, WinEffect::Kind::StarBurst}) {
    rt::GameObject* go = kit::AddStretched(engine, *canvas, "WinEffect");
    auto* effect = go->AddComponent<WinEffect>();
    effect->kind = kind;
    // Adding the kind's value gives each effect a different seed, and the same one on every build.
    effect->seed = 11 + uint32_t(kind);
    go->SetActive(false);
    form.winEffects.push_back(go);
  }
}

void BuildFlyingCoin(rt::Engine& engine, FormGame& form) {
  rt::GameObject* canvas = AddCanvas(engine, "FlyingCoinCanvas", kFlyingCoinOrder);
  rt::GameObject* layer = kit::AddStretched(engine, *canvas, "FlyingCoinLayer");
  rt::Image* coin = kit::AddIcon(engine, *layer, Icon::Coin, kit::kCentre, {0, 0}, kFlyingCoinSize);
  auto* reward = coin->gameObject().AddComponent<InterReward>();
  // Both fields point at the one coin object, first as a plain transform and then as its rectangle
  // on the canvas.
  reward->rewardTf = &coin->transform();
  reward->rewardRectTf = coin->gameObject().GetComponent<rt::RectTransform>();
  coin->gameObject().SetActive(false);
  form.interReward = reward;
}

}  // namespace

// The form must be the one that will handle the clicks, as each builder stores its objects there.
// backgroundCv may be null, which is what the game scene passes.
GameScreenParts BuildGameScreen(rt::Engine& engine, FormGame& form, rt::GameObject* backgroundCv) {
  GameScreenParts parts;
  form.backgroundCv = backgroundCv;
  parts.screenCanvas = AddCanvas(engine, "GameScreenCanvas", kGameScreenOrder);
  BuildTopBar(engine, form, *parts.screenCanvas, parts);
  BuildNormalBottom(engine, form, *parts.screenCanvas, parts);
  // Super-hard levels only: built when one first shows it, in its place among the bars.
  form.superHardBottomPlace = &AddLazyPopup(
      *parts.screenCanvas, "SuperHardBottom", [formRef = rt::Ref<FormGame>(&form)](rt::GameObject& canvas) -> rt::Component* {
        // The build can come long after this function has returned, so the form is held by rt::Ref
        // and checked first; with no form there is nothing to build, and null is returned.
        if (!formRef) return nullptr;
        BuildSuperHardBottom(canvas.engine(), *formRef.get(), canvas);
        // The place expects a component, so the bar is represented by its RectTransform, read back
        // through the field the builder has just set.
        return formRef->superHardBottom->GetComponent<rt::RectTransform>();
      });
  BuildWinEffects(engine, form);
  parts.popupCanvas = AddCanvas(engine, "PopupCanvas", kPopupOrder);
  BuildGamePopups(engine, form, *parts.popupCanvas);
  BuildFlyingCoin(engine, form);
  return parts;
}

}  // namespace boltfall
