// The win popup of normal and challenge levels: a plain claim of coinBase coins, a multiplied
// claim chosen by a needle swinging over a x2 / x3 / x5 bar (paid by a rewarded ad from the third
// level on), or, when the win completes a special target, the finish panel offering the target's
// skin. The skin panel shows the way to the next special skin.
#pragma once
#include <functional>
#include <string>

#include "catalogue/card_data.h"
#include "runtime/anim/tween.h"
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/host/platform_services.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_text.h"
#include "save/player_record.h"

namespace boltfall {

class PopupWin : public rt::Component {
 public:
  static constexpr float kClaimNormalDelay = 1.5f;   // seconds before the plain claim shows
  static constexpr float kNeedleAngle = 80;          // degrees either side of upright
  static constexpr float kNeedleSwingSeconds = 0.8f; // one sweep from side to side
  static constexpr float kCountSeconds = 0.5f;       // balance counter animations
  static constexpr float kProgressDelay = 0.5f;      // after a plain claim, seconds
  static constexpr float kContinueDelay = 0.2f;      // after a multiplied claim, seconds
  static constexpr float kChallengeReloadDelay = 0.25f;
  static constexpr int kFirstReplayIndex = 5;        // past the list, levels replay from the sixth

  // Scene data.
  int coinBase = 700;
  int coinBaseChallenge = 300;
  rt::Ref<rt::Text> coinText, coinClaimText;
  rt::Ref<rt::GameObject> skinGO;
  rt::Ref<rt::GameObject> skinScrewGO;
  rt::Ref<rt::Image> skinScrewFrameHolderImg, skinScrewFrameImg, skinScrewFill, skinScrewHeadImg, skinScrewThreadImg;
  rt::Ref<rt::Text> skinScrewProgressText;
  rt::Ref<rt::GameObject> skinBracketGO;
  rt::Ref<rt::Image> skinBracketFill, skinBracketImg;
  rt::Ref<rt::Text> skinBracketProgressText;
  rt::Ref<rt::GameObject> skinBackGO;
  rt::Ref<rt::Image> skinBackFill, skinBackImg;
  rt::Ref<rt::Text> skinBackProgressText;
  rt::Ref<rt::GameObject> finishGO, finishAds, finishNoAds;
  rt::Ref<rt::Text> finishExtraCoinText;
  int defaultMultiIndex = 3;
  rt::Ref<rt::Text> extraMultiText;
  rt::Ref<rt::Image> finishSkinImg;  // the segment's skin on the finish panel
  rt::Ref<rt::GameObject> spinGO, spinAds, spinNoAds;
  rt::Ref<rt::Transform> spinArrow;
  rt::Ref<rt::Text> claimMultiText, coinMultiText, claimMultiTextNoAds, coinMultiTextNoAds;
  rt::Ref<rt::GameObject> claimNormal;

  int existingCoin = 0;
  int multiIndex = 2;
  rt::Tween spinTween;
  bool isFinishSpecial = false;

  // The multiplier under the needle at an angle in degrees (either side): x2 from 65 on, x3 from
  // 22.5, x5 in the middle.
  static int MultiplierAt(float degrees);
  // Moves the record to the next level: the next in the list, or past its end a random one from
  // the sixth on that differs from the one just played. levelCount is the size of the normal list
  // (0 when unknown: the index follows the level).
  static void AdvanceLevel(PlayerRecord& record, int levelCount, rt::RandomSource& random);

  // Set-up, each time the popup is shown.
  void OnEnable() override;
  void OnDisable() override;

  // Buttons.
  void Claim();
  void ClaimAds();
  void ClaimNoAds();
  void ClaimAdsFinish();
  void ClaimNoAdsFinish();

  // One step of the needle: rotates it and relabels the shown variant.
  void SpinStep(float degrees);

 private:
  void SetupTexts();
  void SetupSkinProgress();
  void SetupSpin();
  void SetupFinish();
  void Advance();
  void EarnSpecial(bool own);
  int SegmentNumber() const;
  // Counts coinText from existingCoin to the balance, then runs next.
  void CountBalance(std::function<void()> next);
  void PlainSequence(bool challenge);
  void Continue(bool challenge);
  void PayNeedle(const std::string& placement, bool challenge);
  void ClaimFinish(const std::string& button);
  void Later(float seconds, std::function<void()> fn);
  rt::Tween countTween_;
};

// The card the skin progress of the win popup shows now; null when it shows none (no game
// config, or past the last segment).
const CardData* WinPopupCard();

}  // namespace boltfall
