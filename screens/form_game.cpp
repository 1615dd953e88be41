/*
 * Runs the puzzle screen. Start picks one of three layouts from the player record and leaves
 * camera fitting to a deferred call, because the level does not exist yet. Most popup openers
 * share one path: pause, show the popup, play the click sound; the restart, no-internet and
 * challenge openers do not pause. PauseGame and ResumeGame share resumeGates_, the pending call
 * that reopens canWin and canLose, so a new pause can cancel an older resume. Delayed callbacks
 * hold a reference to the screen and test it before touching any member.
 */
#include "screens/form_game.h"

#include <spdlog/spdlog.h>

#include "analytics/analytics_manager.h"
#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "game/sound_manager.h"
#include "puzzle/cam_control.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/popup_tutorial.h"
#include "puzzle/screw.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "runtime/render/renderer.h"
#include "screens/board_frame.h"
#include "screens/ui_manager.h"

namespace boltfall {

namespace {

// An empty slot is skipped, so the set-up routines can name parts that a scene does not have.
void Show(const rt::Ref<rt::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

template <class T>
void ShowComponent(const rt::Ref<T>& c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

void ShowPopup(const rt::Ref<ScreenPopup>& popup) {
  if (popup) popup->Show();
}

void Offer(const char* placement) {
  if (AnalyticsManager* analytics = game::Analytics()) analytics->ads_reward_offer(placement);
}

void Press(const char* button) {
  if (AnalyticsManager* analytics = game::Analytics()) analytics->button_press(button);
}

// Calls f on each filled booster slot in the order drill, screw, hint; empty slots are passed
// over, so f can take a plain reference.
template <class F>
void EachBooster(FormGame& form, F f) {
  for (const rt::Ref<BoosterSlot>& b : {form.boosterDrill, form.boosterScrew, form.boosterHint})
    if (b) f(*b);
}

// With no network service the answer is true, so the no-internet popup appears only when a service
// exists and reports no connection.
bool NetworkReachable(rt::Engine& engine) {
  const auto& network = engine.services().network;
  return !network || network->IsReachable();
}

}  // namespace

void FormGame::Start() {
  const PlayerRecord& record = game::Record();
  // The challenge flag is tested first, so it wins if the super-hard flag is set as well.
  if (record.isChallenge) SetupChallengeLevel();
  else if (record.isSuperHard) SetupSuperHardLevel();
  else SetupNormalLevel();
  // The level is built by the move rules' start, after this one: fit it after every start.
  rt::Ref<FormGame> self = this;
  Later(0, [self] {
    if (self) self->FitBoard();
  });
}

void FormGame::FitBoard() {
  Level* level = LevelManager::Played();
  if (!level || !camControl || !camControl->cam) return;
  const std::optional<rt::Rect> bounds = DrawnBounds(level->gameObject());
  if (!bounds) return;
  const FreeBand band = FreeBandBetween({topBar.get()}, {normalBottom.get(), superHardBottom.get()},
                                        float(engine().screenHeight()));

  FitCamera(*camControl->cam, *bounds, band);
}

void FormGame::PauseGame() {
  if (superHardCountTween.IsActive()) superHardCountTween.Pause();
  // A pause inside the half second after a resume must not be undone by that resume's gates.
  resumeGates_.Kill();
  isPauseGame = true;
  if (LevelManager::Exists()) LevelManager::Ins().PauseCountTween();
  // Closed at once, while ResumeGame reopens both gates only after its delay.
  canLose = false;
  canWin = false;
}

// Pauses are not counted: one call here undoes any number of PauseGame calls. Board moves and the
// super-hard timer go on immediately; the level manager's countdown waits for the delayed call
// below.
void FormGame::ResumeGame() {
  if (superHardCountTween.IsActive()) superHardCountTween.Play();
  isPauseGame = false;
  // Only one reopening may be pending, and the delay runs from the latest resume: calls at 0 s and
  // 0.3 s open the gates at 0.8 s.
  resumeGates_.Kill();
  rt::Ref<FormGame> self = this;
  resumeGates_ = engine()
                     .system<rt::TweenManager>()
                     .DelayedCall(kResumeGateDelay,
                                  [self] {
                                    if (!self) return;
                                    if (LevelManager::Exists()) LevelManager::Ins().ResumeCountTween();
                                    self->canLose = true;
                                    self->canWin = true;
                                  })
                     .SetTarget(gameObject());
}

// Pauses the whole game as well as the boosters, so EnableButtons is the matching call; ResumeGame
// alone would leave the boosters disabled.
void FormGame::DisableButtons() {
  PauseGame();
  EachBooster(*this, [](BoosterSlot& b) { b.DisableButton(); });
}

void FormGame::EnableButtons() {
  ResumeGame();
  EachBooster(*this, [](BoosterSlot& b) { b.EnableButton(); });
}

void FormGame::UpdateBoosterDrill() {
  if (boosterDrill) boosterDrill->SetupBooster();
}
void FormGame::UpdateBoosterScrew() {
  if (boosterScrew) boosterScrew->SetupBooster();
}
void FormGame::UpdateBoosterHint() {
  if (boosterHint) boosterHint->SetupBooster();
}

void FormGame::CountCoin(float seconds) {
  if (popupShop) popupShop->UpdateCoin();
  int to = game::Record().coin;
  // The tween callback holds the label itself, not the screen, and skips the write if the label is
  // gone.
  rt::Ref<rt::Text> text = coinText;
  // A new count starts from the last target, not from the number on screen.
  coinTween_.Kill();
  coinTween_ = engine()
                   .system<rt::TweenManager>()
                   .ValueInt(currentCoin, to, seconds,
                             [text](int v) {
                               if (text) text->text = std::to_string(v);
                             })
                   .SetTarget(gameObject());
  // Stored at once, not when the count ends. If a count from 100 to 150 is cut short by a new
  // balance of 170, the next one runs from 150 to 170.
  currentCoin = to;
}

void FormGame::UpdateCoin() { CountCoin(kCoinCountSeconds); }
void FormGame::UpdateCoinQuick() { CountCoin(kCoinCountQuickSeconds); }

void FormGame::CheckShopNoti() {
  const PlayerRecord& record = game::Record();
  auto any = [](const std::vector<bool>& list) {
    for (bool b : list)
      if (b) return true;
    return false;
  };
  // One true flag in any of the three lists lights the badge; empty lists count as false.
  Show(shopNoti, any(record.screwSpecialNotiStatus) || any(record.bracketSpecialNotiStatus) ||
                     any(record.backSpecialNotiStatus));
}

void FormGame::CheckSuperHardNoti() {
  if (!GameConfig::Exists()) {
    Show(superHardNoti, false);
    return;
  }
  const PlayerRecord& record = game::Record();
  // The number of unlocked cards is used below as a prefix length, so the cards have to be listed
  // in rising unlock order. levelUnlock is one-based and record.level zero-based: a card with
  // levelUnlock 10 counts from record.level 9.
  size_t reached = 0;
  for (const SuperHardCardData& card : GameConfig::Ins().superHardScript.allSuperHardCards)
    if (card.levelUnlock - 1 <= record.level) ++reached;
  bool open = false;
  // Stops at the shorter of the two lengths, so a status list with fewer entries than the unlocked
  // cards is not read past its end. Only statuses 0 and 1 light the badge.
  for (size_t i = 0; i < reached && i < record.superHardCardStatus.size(); ++i)
    open = open || record.superHardCardStatus[i] == 0 || record.superHardCardStatus[i] == 1;
  Show(superHardNoti, open);
}

void FormGame::Comfirm() {
  if (gamePlay) gamePlay->isComfirm = true;
}

void FormGame::SetupRescue() {
  Show(levelHolder, false);
  Show(levelRescueHolder, true);
  if (camControl) camControl->SetupRescue();
}

void FormGame::UpdateKey() {
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel) LevelManager::Ins().currentLevel->RescueAnim();
}

// Blocks input and board moves before the booster slot takes over. DisableButtons also pauses the
// game, so no win or defeat can be declared until a later ResumeGame.
void FormGame::StartTutDrill() {
  spdlog::info("Tut Drill");
  game::BlockInput();
  if (gamePlay) gamePlay->blockPlay = true;
  DisableButtons();
  if (boosterDrill) boosterDrill->StartTut();
}

void FormGame::StartTutScrew() {
  game::BlockInput();
  if (gamePlay) gamePlay->blockPlay = true;
  DisableButtons();
  if (boosterScrew) boosterScrew->StartTut();
}

// The result is zero-based, like record.level; a forced level takes precedence over the record.
int FormGame::LevelShown() const {
  const bool forced = LevelManager::Exists() && LevelManager::Ins().forcedLevel;
  return forced ? LevelManager::Ins().forcedLevel->index : game::Record().level;
}

void FormGame::SetupNormalLevel() {
  const PlayerRecord& record = game::Record();
  const int shown = LevelShown();
  // Levels are stored from zero: level 0 reads "LEVEL 1".
  if (levelText) levelText->text = "LEVEL " + std::to_string(shown + 1);
  if (coinText) coinText->text = std::to_string(record.coin);
  // Matches the number just written, so the first CountCoin starts from what the player sees.
  currentCoin = record.coin;
  CheckBoosterShow(shown);
  CheckShopNoti();
  CheckSuperHardNoti();
  // Goes by the record, not by the level shown; record level 6 is the one labelled "LEVEL 7".
  if (record.level == kRatingLevel && !record.isRate) {
    rt::Ref<FormGame> self = this;
    Later(kRatingDelay, [self] {
      if (self) self->OpenPopupRating();
    });
  }
  // The no-internet popup takes the place of the booster tutorials and the challenge offer for
  // this start.
  if (!NetworkReachable(engine())) OpenPopupInternet();
  else CheckPopupChallenge();
  if (shown == 0)
    for (const rt::Ref<rt::GameObject>& go : tutHideBtns) Show(go, false);
}

void FormGame::SetupChallengeLevel() {
  const PlayerRecord& record = game::Record();
  if (levelText) levelText->text = "CHALLENGE";
  if (coinText) coinText->text = std::to_string(record.coin);
  currentCoin = record.coin;
  // This may hide the screw booster too, at record levels 0 to 2. The drill and hint boosters are
  // hidden below at every level, so the screw booster is the only one a challenge can offer.
  CheckBoosterShow(record.level);
  CheckShopNoti();
  Show(superHardBtnGO, false);
  ShowComponent(boosterDrill, false);
  ShowComponent(boosterHint, false);
  Show(shopBtn, false);
  Show(skipBtn, true);
}

void FormGame::SetupSuperHardLevel() {
  const PlayerRecord& record = game::Record();
  if (levelText) levelText->text = "SUPER HARD";
  if (coinText) coinText->text = std::to_string(record.coin);
  currentCoin = record.coin;
  CheckBoosterShow(record.level);
  CheckShopNoti();
  Show(superHardCount, true);
  Show(superHardBtnGO, false);
  Show(restartBtn, false);
  Show(superHardBackBtn, true);
  Show(normalBottom, false);
  Show(BuiltPopup(superHardBottom, superHardBottomPlace), true);
  Show(shopBtn, false);
  Show(skipBtn, false);
  // The level is copied by the move rules' start, which comes after this one: read its time
  // limit in this frame's tween phase, after every start.
  rt::Ref<FormGame> self = this;
  Later(0, [self] {
    if (!self) return;
    self->superHardLimit_ = self->SuperHardTimeLimit();
    self->StartSuperHardTimer(self->superHardLimit_);
  });
}

// Only hides, never shows. Level 0 loses screw and drill, levels 1 and 2 lose screw, and from 3 on
// nothing is hidden. This matches CheckPopupChallenge, which teaches the drill at level 1 and the
// screw at level 3, so a change to one needs the same change in the other.
void FormGame::CheckBoosterShow(int level) {
  if (level <= 0) {
    ShowComponent(boosterScrew, false);
    ShowComponent(boosterDrill, false);
  } else if (level <= 2) {
    ShowComponent(boosterScrew, false);
  }
}

void FormGame::CheckPopupChallenge() {
  int level = game::Record().level;
  // The booster tutorials teach on their own level: a level run of another level (the first
  // one, with its own tutorial, after a win) starts none.
  const bool ownLevel = LevelShown() == level;
  if (level == 3) {
    if (ownLevel) StartTutScrew();
  } else if (level == 1) {
    if (ownLevel) StartTutDrill();
  } else if (level % kChallengeEvery == 0) {
    // Level 0 also gets here, since 0 % 5 is 0. OpenPopupChallenge makes the final decision and
    // refuses it when challengeLevelShown is already 0 or more.
    spdlog::info("Good");
    rt::Ref<FormGame> self = this;
    Later(kChallengeOfferDelay, [self] {
      if (self) self->OpenPopupChallenge();
    });
  }
}

void FormGame::OpenPopupPhaseDrill() {
  PauseGame();
  ShowPopup(popupPhaseDrill);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupDrill() {
  Offer("booster_drill");
  PauseGame();
  game::BannerToMrec();
  ShowPopup(popupDrill);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupPhaseScrew() {
  PauseGame();
  ShowPopup(popupPhaseScrew);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupScrew() {
  Offer("booster_screw");
  PauseGame();
  game::BannerToMrec();
  ShowPopup(popupScrew);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupShowHint() {
  PauseGame();
  ShowPopup(popupShowHint);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupHint() {
  Offer("booster_hint");
  PauseGame();
  game::BannerToMrec();
  ShowPopup(popupHint);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupLose() {
  Offer("revive_drill");
  Offer("revive_screw");
  PauseGame();
  game::BannerToMrec();
  // Without a popupGO the popup component's own object is activated instead.
  if (PopupLose* lose = BuiltPopup(popupLose, popupLosePlace))
    Show(lose->popupGO ? lose->popupGO : rt::Ref<rt::GameObject>(&lose->gameObject()), true);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupRestart() {
  if (GameConfig::Exists()) GameConfig::Ins().isLoseOnce = false;
  game::BannerToMrec();
  // The first opening may have to build the popup, and input stays blocked until it is built and
  // active.
  game::BlockInput();
  if (PopupRestart* restart = BuiltPopup(popupRestart, popupRestartPlace)) restart->gameObject().SetActive(true);
  game::UnblockInput();
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupShop() {
  PauseGame();
  // Hidden while the shop is up; OpenBackground shows it again.
  Show(backgroundCv, false);
  ShowPopup(popupShop);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
  Press("open_shop");
}

void FormGame::OpenPopupSetting() {
  PauseGame();
  game::BannerToMrec();
  // Logged first: the settings popup's Show sets its three switches, each logging its own press.
  Press("open_pop_setting");
  ShowPopup(popupSetting);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupRating() {
  PauseGame();
  ShowPopup(popupRating);
}

// Does not pause, so the level goes on behind the notice.
void FormGame::OpenPopupInternet() {
  ShowPopup(popupNoInternet);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

// Null without a UIManager or when its slot is empty, so callers must test the result.
FormGame* FormGame::Ins() { return UIManager::Exists() ? UIManager::Ins().formGame.get() : nullptr; }

rt::GameObject* FormGame::OpenTutorialPopup() {
  // Has to come first: the slot read on the next line stays empty until the popup has been built.
  OpenPopupTutorial();
  return popupTutorial ? &popupTutorial->gameObject() : nullptr;
}

void FormGame::OpenPopupTutorial() {
  if (PopupTutorial* tutorial = BuiltPopup(popupTutorial, popupTutorialPlace); tutorial && tutorial->popupGO)
    tutorial->popupGO->SetActive(true);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupGiftInter() {
  game::BannerToMrec();
  if (PopupGiftInter* gift = BuiltPopup(popupGiftInter, popupGiftInterPlace)) Show(gift->popupGO, true);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupSuperHard() {
  PauseGame();
  ShowPopup(popupSuperHard);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupClaimPrize() {
  ShowPopup(popupClaimPrize);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::OpenPopupProgress() {
  // The progress popup reloads the game when it is done; without one the game goes on at once.
  // The win popup it follows goes away, so none of it shows around or through the progress.
  if (popupProgress) {
    if (popupWin) popupWin->gameObject().SetActive(false);
    HideFinishedBoard();
    popupProgress->Show();
  } else {
    game::ReloadGame();
  }
}

void FormGame::HideFinishedBoard() {
  // The board's frame would show dimmed around the edges of the panels that follow a win.
  // Only its drawing goes: the level keeps counting what falls through it.
  Level* level = LevelManager::Played();
  if (!level) return;
  auto hide = [](rt::GameObject& root) {
    for (rt::Renderer* r : root.GetComponentsInChildren<rt::Renderer>(true)) r->SetEnabled(false);
  };
  hide(level->gameObject());
  // Screws come from the pool, outside the level's own objects.
  for (const rt::Ref<Screw>& screw : level->screws)
    if (screw) hide(screw->gameObject());
}

void FormGame::OpenPopupChallenge() {
  PlayerRecord& record = game::Record();
  size_t challengeCount = LevelManager::Exists() ? LevelManager::Ins().challengeLevels.size() : 0;
  // Refuses when an offer was already made at this level or a later one, or when the played list
  // is as long as the challenge list. Without a level manager the count is 0, which an empty
  // played list equals, so nothing is offered.
  if (record.challengeLevelShown >= record.level || record.playedChallengeLevels.size() == challengeCount) return;
  // Recorded before showing, so a restart of the same level makes no second offer: after one at
  // level 5, the next can come at 10.
  record.challengeLevelShown = record.level;
  ShowPopup(popupChallenge);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

// Brings back what OpenPopupShop hid, but does not resume the game.
void FormGame::OpenBackground() {
  Show(backgroundCv, true);
  game::Sound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::Later(float seconds, std::function<void()> fn) {
  engine().system<rt::TweenManager>().DelayedCall(seconds, std::move(fn)).SetTarget(gameObject());
}

}  // namespace boltfall
