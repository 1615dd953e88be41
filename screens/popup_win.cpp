/*
 * Pays out a won level and moves the player on. OnEnable chooses between the swinging needle and
 * the finished segment's card, and notes the balance that the later count starts from. A claim
 * then adds its coins to the record, settles the challenge or the level, saves, and counts the
 * shown balance up to the record's. PlainSequence puts an interstitial and any gift after that
 * count; Continue goes without them. Both lead to the progress popup, or for a challenge to a
 * reload.
 */
#include "screens/popup_win.h"

#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "analytics/analytics_manager.h"
#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "puzzle/level_manager.h"
#include "puzzle/popup_tutorial.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/checked_at.h"
#include "runtime/core/engine.h"
#include "screens/card_kind_look.h"
#include "screens/form_game.h"
#include "screens/ui_kit_art.h"

namespace boltfall {

namespace {

constexpr float kZoneX2 = 65;    // degrees from upright at and beyond which the needle pays x2
constexpr float kZoneX3 = 22.5f; // degrees at and beyond which it pays x3 (x5 nearer the middle)

void SetShown(const rt::Ref<rt::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void Write(const rt::Ref<rt::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// The special card paid at the end of the player's current segment.
const CardSpecialUnit& SegmentCard(const GameConfig& config) {
  return rt::CheckedAt(config.specialCardUnits, config.currentTargetIndex, "specialCardUnits");
}

// Zero when there is no level manager, which AdvanceLevel takes as no list to wrap round.
int LevelCount() { return LevelManager::Exists() ? int(LevelManager::Ins().levels.size()) : 0; }

void OpenProgress() {
  if (FormGame* form = FormGame::Ins()) form->OpenPopupProgress();
}

}  // namespace

// The side of the swing does not matter and each bound belongs to the lower prize: -30 gives 3,
// 22.5 gives 3, 65 gives 2, and 10 gives 5.
int PopupWin::MultiplierAt(float degrees) {
  float a = std::fabs(degrees);
  if (a >= kZoneX2) return 2;
  if (a >= kZoneX3) return 3;
  return 5;
}

// The level number keeps counting wins past the end of the list, while indexLevel picks the level
// to play. With 10 levels, going from 8 to 9 plays index 9; going from 9 to 10 draws a replay from
// 5 to 9.
void PopupWin::AdvanceLevel(PlayerRecord& record, int levelCount, rt::RandomSource& random) {
  AddSaturating(record.level, 1);
  if (levelCount == 0 || record.level < levelCount) {
    record.indexLevel = record.level;
    return;
  }
  // A list too short to replay from the sixth level keeps to its last one.
  if (levelCount <= kFirstReplayIndex) {
    record.indexLevel = levelCount - 1;
    return;
  }
  int r = random.Range(kFirstReplayIndex, levelCount);
  // With 10 levels, a draw of 7 right after playing 7 becomes 8, and a draw of 9 after 9 becomes
  // 10 and then 5.
  if (r == record.indexLevel) r += 1;
  // The last level was just played and drawn again: r + 1 is past the list, so the replay starts
  // over from the sixth level (still a different level).
  if (r >= levelCount) r = kFirstReplayIndex;
  record.indexLevel = r;
}

void PopupWin::OnEnable() {
  PlayerRecord& record = game::Record();
  isFinishSpecial = false;
  if (record.isChallenge) {
    // Set before the texts and the needle, which both read coinBase.
    coinBase = coinBaseChallenge;
    Later(kClaimNormalDelay, [claim = claimNormal] { SetShown(claim, true); });
    SetShown(skinGO, false);
    SetupSpin();
    SetupTexts();
    return;
  }
  // record.level is still the level just won, as it moves on only at a claim. Levels 0 and 1 get
  // no plain claim button here; their needle claim needs no ad.
  if (record.level > 1) Later(kClaimNormalDelay, [claim = claimNormal] { SetShown(claim, true); });
  if (FormGame* form = FormGame::Ins(); form && form->popupTutorial) form->popupTutorial->Close();
  SetupTexts();
  SetupSkinProgress();
  const GameConfig* config = GameConfig::Exists() ? &GameConfig::Ins() : nullptr;
  // The card is offered once the segment is full, and only below totalTarget, the same limit
  // WinPopupCard keeps before it looks up a card.
  if (config && config->currentTarget == config->currentTargetProgress && record.level < config->totalTarget)
    SetupFinish();
  else
    SetupSpin();
}

void PopupWin::OnDisable() {
  // The needle loops without end, so it has to be killed when the popup is hidden.
  spinTween.Kill();
  countTween_.Kill();
}

void PopupWin::SetupTexts() {
  // Taken before any claim pays, so CountBalance can run from the old balance to the new one.
  existingCoin = game::Record().coin;
  Write(coinText, std::to_string(existingCoin));
  Write(coinClaimText, "CLAIM " + std::to_string(coinBase));
}

// Null without a config or once the level reaches totalTarget. Otherwise two lookups: the
// segment's index finds the unit, whose cardType picks the series and whose cardId picks the card
// in it.
const CardData* WinPopupCard() {
  if (!GameConfig::Exists() || game::Record().level >= GameConfig::Ins().totalTarget) return nullptr;
  const GameConfig& config = GameConfig::Ins();
  const CardSpecialUnit& unit = SegmentCard(config);
  return &rt::CheckedAt(config.CardSeries(unit.cardType, true).allCardDatas, unit.cardId, "special cards");
}

void PopupWin::SetupSkinProgress() {
  const CardData* shown = WinPopupCard();
  if (!shown) {
    SetShown(skinGO, false);
    return;
  }
  const CardData& card = *shown;
  SetShown(skinGO, true);
  CardKindLook{.screwGO = skinScrewGO,
               .bracketGO = skinBracketGO,
               .backGO = skinBackGO,
               .screwHeadImg = skinScrewHeadImg,
               .screwThreadImg = skinScrewThreadImg,
               .screwFrameImgs = {skinScrewFrameHolderImg, skinScrewFrameImg},
               .framesAtNativeSize = true,
               .bracketImg = skinBracketImg,
               .backImg = skinBackImg}
      .Show(card);

  // A non-null card proves the config exists, since WinPopupCard returns null without it.
  const GameConfig& config = GameConfig::Ins();
  rt::Ref<rt::Image> fill;
  rt::Ref<rt::Text> text;
  switch (card.cardType) {
    case CardType::SCREW:
      spdlog::info("Screww");
      fill = skinScrewFill;
      text = skinScrewProgressText;
      break;
    case CardType::BRACKET:
      fill = skinBracketFill;
      text = skinBracketProgressText;
      break;
    case CardType::BACK:
      fill = skinBackFill;
      text = skinBackProgressText;
      break;
  }
  if (config.currentTargetProgress == config.currentTarget) {
    if (fill) fill->fillAmount = 1;
    Write(text, "100%");
    if (text) text->gameObject().SetActive(false);
  } else {
    // Progress 3 of a target of 8 gives 0.375, shown as "37.5%"; a target of zero or less shows 0
    // rather than dividing by it.
    float ratio = config.currentTarget > 0 ? float(config.currentTargetProgress) / float(config.currentTarget) : 0;
    if (fill) fill->fillAmount = ratio;
    Write(text, fmt::format("{:.1f}%", ratio * 100));
    if (text) text->gameObject().SetActive(true);
  }
}

void PopupWin::SetupSpin() {
  bool ads = game::Record().level > 1;
  if (ads) {
    if (AnalyticsManager* analytics = game::Analytics()) analytics->ads_reward_offer("claim_win_spin");
  }
  SetShown(spinGO, true);
  SetShown(spinAds, ads);
  SetShown(spinNoAds, !ads);
  SetShown(finishGO, false);
  rt::Ref<PopupWin> self = this;
  // Two needles at once would both write multiIndex, the value a claim pays.
  spinTween.Kill();
  spinTween = engine()
                  .system<rt::TweenManager>()
                  .Value(kNeedleAngle, -kNeedleAngle, kNeedleSwingSeconds,
                         [self](float angle) {
                           if (self) self->SpinStep(angle);
                         })
                  .SetEase(rt::Ease::Linear)
                  .SetLoops(-1, rt::LoopType::Yoyo)
                  .SetTarget(gameObject());
}

void PopupWin::SpinStep(float degrees) {
  if (spinArrow) spinArrow->SetLocalRotation(degrees);
  // Kept so that a claim pays what the needle last showed; the claims pause the tween first. At 30
  // degrees with a base of 20 the texts read "CLAIM x3" and "60".
  multiIndex = MultiplierAt(degrees);
  bool ads = spinAds && spinAds->activeSelf();
  Write(ads ? claimMultiText : claimMultiTextNoAds, "CLAIM x" + std::to_string(multiIndex));
  Write(ads ? coinMultiText : coinMultiTextNoAds, std::to_string(coinBase * multiIndex));
}

void PopupWin::SetupFinish() {
  // Claim reads this flag to record the card as earned even when the extra prize is not taken.
  isFinishSpecial = true;
  bool ads = game::Record().level >= 3;
  if (ads) {
    if (AnalyticsManager* analytics = game::Analytics()) analytics->ads_reward_offer("claim_win_skin");
  }
  SetShown(spinGO, false);
  SetShown(finishGO, true);
  SetShown(finishAds, ads);
  SetShown(finishNoAds, !ads);
  if (finishSkinImg && GameConfig::Exists()) {
    const GameConfig& config = GameConfig::Ins();
    const CardSpecialUnit& unit = SegmentCard(config);
    finishSkinImg->sprite =
        kit::SkinCardSprite(rt::CheckedAt(config.CardSeries(unit.cardType, true).allCardDatas, unit.cardId, "special cards"));
  }
  Write(extraMultiText, "X" + std::to_string(defaultMultiIndex));
  // What ClaimFinish pays: the base times the shown multiplier.
  Write(finishExtraCoinText, std::to_string(coinBase * defaultMultiIndex));
}

// Counted from one for the analytics; zero without a config.
int PopupWin::SegmentNumber() const { return GameConfig::Exists() ? GameConfig::Ins().currentTargetIndex + 1 : 0; }

// Coins and cards must already be in the record when this runs, since it saves at once.
void PopupWin::Advance() {
  AdvanceLevel(game::Record(), LevelCount(), *engine().services().random);
  game::SaveRecord();  // the win with its coins, before the popups that follow it
}

void PopupWin::EarnSpecial(bool own) {
  if (!GameConfig::Exists()) return;
  const CardSpecialUnit& unit = SegmentCard(GameConfig::Ins());
  PlayerRecord& record = game::Record();
  auto apply = [&](std::vector<int32_t>& unlock, std::vector<bool>& noti, int32_t& current, bool& isSpecial,
                   const char* name) {
    // Status 2 marks a card owned and put on at once; 1 marks one earned but not taken, which
    // raises its notice instead.
    rt::CheckedAt(unlock, unit.cardId, name) = own ? 2 : 1;
    rt::CheckedAt(noti, unit.cardId, name) = !own;
    if (own) {
      current = unit.cardId;
      isSpecial = true;
    }
  };
  switch (unit.cardType) {
    case CardType::SCREW:
      apply(record.screwSpecialUnlockStatus, record.screwSpecialNotiStatus, record.screwCurrent, record.isScrewSpecial,
            "screwSpecialUnlockStatus");
      break;
    case CardType::BRACKET:
      apply(record.bracketSpecialUnlockStatus, record.bracketSpecialNotiStatus, record.bracketCurrent,
            record.isBracketSpecial, "bracketSpecialUnlockStatus");
      break;
    case CardType::BACK:
      apply(record.backSpecialUnlockStatus, record.backSpecialNotiStatus, record.backCurrent, record.isBackSpecial,
            "backSpecialUnlockStatus");
      break;
  }
}

void PopupWin::Claim() {
  game::BlockInput();
  game::Click();
  spinTween.Pause();
  PlayerRecord& record = game::Record();
  AnalyticsManager* analytics = game::Analytics();
  AddSaturating(record.coin, coinBase);
  if (record.isChallenge) {
    // The flag goes before CheckNextChallenge and the save comes after both, so the record is
    // stored with the coins paid and the challenge settled.
    record.isChallenge = false;
    if (LevelManager::Exists()) LevelManager::Ins().CheckNextChallenge();
    game::SaveRecord();
    if (analytics) {
      analytics->coins_earn("win_challenge", coinBase);
      analytics->button_press("win_claim_challenge");
    }
    PlainSequence(true);
    return;
  }
  if (isFinishSpecial) EarnSpecial(false);
  Advance();
  if (analytics) {
    analytics->coins_earn("win", coinBase);
    analytics->button_press("win_claim");
    if (isFinishSpecial) analytics->marker_progress(SegmentNumber(), false);
  }
  PlainSequence(false);
}

void PopupWin::PayNeedle(const std::string& placement, bool challenge) {
  // Multiplied in 64 bits, so a large base cannot overflow int; a base of 20 at x5 pays 100.
  const int64_t amount = int64_t(coinBase) * multiIndex;
  PlayerRecord& record = game::Record();
  AddSaturating(record.coin, amount);
  AnalyticsManager* analytics = game::Analytics();
  // A challenge win does not go through Advance, so the level stays and the record is saved here
  // instead.
  if (challenge) {
    record.isChallenge = false;
    if (LevelManager::Exists()) LevelManager::Ins().CheckNextChallenge();
    game::SaveRecord();
    if (analytics) analytics->coins_earn("win_challenge", amount);
  } else {
    Advance();
    if (analytics) analytics->coins_earn("win", amount);
  }
  if (analytics) analytics->button_press(placement);
  Continue(challenge);
}

void PopupWin::ClaimAds() {
  game::BlockInput();
  game::Click();
  spinTween.Pause();
  // Read before the ad and captured, so the placement and the payout agree.
  bool challenge = game::Record().isChallenge;
  rt::Ref<PopupWin> self = this;
  game::ShowRewarded(
      challenge ? "win_challenge" : "win",
      [self, challenge] {
        if (self) self->PayNeedle(challenge ? "win_claim_ads_challenge" : "win_claim_ads", challenge);
      },
      [self] {
        // Without a reward the needle swings on and the player may stop it again.
        if (self) self->spinTween.Play();
        game::UnblockInput();
      });
}

void PopupWin::ClaimNoAds() {
  game::BlockInput();
  game::Click();
  spinTween.Pause();
  PayNeedle("win_claim", false);
}

// There is no needle to pause: SetupFinish starts none.
void PopupWin::ClaimAdsFinish() {
  game::BlockInput();
  game::Click();
  rt::Ref<PopupWin> self = this;
  game::ShowRewarded(
      "claim_win_skin",
      [self] {
        if (self) self->ClaimFinish("win_claim__ads");
      },
      [] { game::UnblockInput(); });
}

void PopupWin::ClaimNoAdsFinish() {
  game::BlockInput();
  game::Click();
  ClaimFinish("win_claim");
}

void PopupWin::ClaimFinish(const std::string& button) {
  const int64_t amount = int64_t(coinBase) * defaultMultiIndex;
  AddSaturating(game::Record().coin, amount);
  EarnSpecial(true);
  Advance();
  if (AnalyticsManager* analytics = game::Analytics()) {
    analytics->coins_earn("win", amount);
    analytics->marker_progress(SegmentNumber(), true);
    analytics->button_press(button);
  }
  Continue(false);
}

// The count starts at existingCoin but does not move it; callers set it to the record's balance
// themselves, so the next count starts there.
void PopupWin::CountBalance(std::function<void()> next) {
  int to = game::Record().coin;
  rt::Ref<rt::Text> text = coinText;
  countTween_.Kill();
  countTween_ = engine()
                    .system<rt::TweenManager>()
                    .ValueInt(existingCoin, to, kCountSeconds,
                              [text](int v) {
                                if (text) text->text = std::to_string(v);
                              })
                    .SetTarget(gameObject())
                    .OnComplete(std::move(next));
}

void PopupWin::PlainSequence(bool challenge) {
  rt::Ref<PopupWin> self = this;
  CountBalance([self, challenge] {
    if (!self) return;
    self->existingCoin = game::Record().coin;
    game::ShowInterstitial(challenge ? "win_claim_challenge" : "win_claim", [self, challenge] {
      if (!self) return;
      if (!game::TakeGift()) {
        if (challenge) self->Later(kChallengeReloadDelay, game::ReloadGame);
        else self->Later(kProgressDelay, OpenProgress);
        return;
      }
      FormGame* form = FormGame::Ins();
      // Runs when the flight ends, or at once when there is nothing to fly, so the gift is paid on
      // both routes.
      auto afterFlight = [self, challenge] {
        if (!self) return;
        AddSaturating(game::Record().coin, game::kGiftCoins);
        // The tween has taken its start value already, so moving existingCoin on the next line
        // does not shorten the count.
        self->CountBalance([] {});
        self->existingCoin = game::Record().coin;
        self->Later(kProgressDelay, challenge ? game::ReloadGame : OpenProgress);
      };
      if (form && form->interReward && self->coinText)
        form->interReward->StartFlyReward(*self->coinText->rectTransform(), afterFlight);
      else
        afterFlight();
    });
  });
}

void PopupWin::Continue(bool challenge) {
  rt::Ref<PopupWin> self = this;
  CountBalance([self, challenge] {
    if (!self) return;
    self->existingCoin = game::Record().coin;
    self->Later(kContinueDelay, [challenge] {
      if (!challenge) {
        OpenProgress();
        return;
      }
      game::MrecToBanner();
      game::ReloadGame();
    });
  });
}

// The function runs after the caller has returned, so it may hold Refs and copies but no
// references to locals.
void PopupWin::Later(float seconds, std::function<void()> fn) {
  engine().system<rt::TweenManager>().DelayedCall(seconds, std::move(fn)).SetTarget(gameObject());
}

}  // namespace boltfall
