// After a claimed normal win: the level track (its chest gives a skin card) and the journey track
// (its chest gives a booster) each take one step; an opened chest leads to the prize popup,
// otherwise the continue button appears.
#pragma once
#include <vector>

#include "runtime/core/game_object.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_text.h"
#include "save/player_record.h"
#include "screens/screen_popup.h"

namespace boltfall {

class PopupClaimPrize;

class PopupProgress : public ScreenPopup {
 public:
  static constexpr float kTitleSeconds = 0.5f;     // title grows in
  static constexpr float kAdvanceDelay = 0.5f;     // seconds after showing until the tracks step
  static constexpr float kFillSeconds = 0.3f;      // one step of a fill
  static constexpr float kFinishDelay = 1.0f;      // seconds after showing until the outcome
  static constexpr float kClaimDelay = 0.5f;       // seconds before the prize popup opens
  static constexpr float kContinueSeconds = 0.5f;  // continue button grows in
  static constexpr rt::Vec2 kJourneyAlonePosition{0, -680};  // reference pixels, level track hidden

  // Scene data.
  std::vector<int> allLevelTargets{3, 5};    // wins per level chest, by stage; the last repeats
  std::vector<int> allJourneyTargets{2, 4};  // wins per journey chest, by stage; the last repeats
  rt::Ref<rt::GameObject> levelProgressGO, journeyProgressGO;
  rt::Ref<rt::Image> levelProgressFill, journeyProgressFill;
  rt::Ref<rt::Text> levelProgressText, journeytProgressText;
  rt::Ref<rt::GameObject> levelTreasureClose, levelTreasureOpen, journeyTreasureClose, journeyTreasureOpen;
  rt::Ref<rt::Transform> title;
  rt::Ref<rt::GameObject> continueBtn;
  rt::Ref<PopupClaimPrize> popupClaimPrize;

  int levelTarget = 1;
  int journeyTarget = 1;
  bool isCompleteLevelProgress = false;
  bool isCompleteJourneyProgress = false;
  // The level track is hidden this showing (every prize card owned): it neither steps nor opens.
  bool isLevelTrackHidden = false;

  // The target of a stage from a table; throws std::invalid_argument for an empty table or a
  // target below 1.
  static int TargetOf(const std::vector<int>& targets, int stage, const char* tableName);

  void OnEnable() override;
  // The continue button: the next level.
  void Continue();

 private:
  struct Track {
    rt::Image* fill;
    rt::Text* text;
    rt::GameObject* closed;
    rt::GameObject* open;
  };
  void ShowTrack(const Track& track, int progress, int target);
  void Advance(bool level);
  void Finish();
};

}  // namespace boltfall
