// The challenge offer of every fifth normal level: a preview of the offered challenge board, a
// play button paid by a rewarded ad and, after a short wait, a decline button.
#pragma once
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_image.h"
#include "save/player_record.h"
#include "screens/screen_popup.h"

namespace boltfall {

class PopupChallenge : public ScreenPopup {
 public:
  static constexpr float kNoThanksDelay = 2.0f;  // seconds before the decline button shows
  static constexpr int kOfferEvery = 5;          // normal levels between offers

  // Scene data.
  rt::Ref<rt::GameObject> popupChallenge;  // the root (this object when empty)
  rt::Ref<rt::Image> levelImg;
  rt::Ref<rt::GameObject> nothanksGO;

  // Whether the level-start check offers a challenge now: `level` is a multiple of 5 above the
  // level of the last offer, and some challenge level has not been played yet.
  static bool ShouldOffer(const PlayerRecord& record, int challengeCount);

  void Show() override;
  // Set-up each time it becomes visible: the offered challenge's preview, the decline button later.
  void OnEnable() override;
  // Play button: a rewarded ad, then the challenge level.
  void PlayChallenge();
  // Decline button: the offer moves on to the next challenge not yet played.
  void Close();

 private:
  int ChallengeCount() const;
};

}  // namespace boltfall
