// Every meta popup drawn as a player sees it; PNGs go to BOLTFALL_SHOTS when it is set.
#include "meta/level_previews.h"
#include "meta/popup_claim_prize.h"
#include "meta/popup_progress.h"
#include "puzzle/level_data.h"
#include "tests/meta/meta_popup_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

using MetaScreenshotTest = MetaPopupTest;

TEST_F(MetaScreenshotTest, EveryPopupShows) {
  SetChallengePreviews(*config, LevelShelf::FromFolder("challengeLevels", std::string(BOLTFALL_SOURCE_DIR) + "/data/levels",
                                                      puzzle::LevelList::Challenge));
  config->allSpecialLevelImgs->Wait(size_t(record().challengeLevel));  // the picture, not its stand-in
  record().coin = 1250;
  record().level = 24;
  record().screwSpecialUnlockStatus[1] = 1;
  record().screwSpecialNotiStatus[1] = true;
  record().superHardCardStatus[0] = 3;
  record().superHardBest[0] = 64;
  record().superHardCardStatus[1] = 2;
  record().superHardCardStatus[2] = 1;
  // Set on the form and not in the record, beside the stored best of 64 for index 0.
  form->currentSuperHardTime = 58;
  record().superHardLevel = 3;
  record().superHardCardStatus[3] = 2;
  // With a target of 1, a single showing of the progress popup is enough to open the level chest.
  Popup<PopupProgress>(form->popupProgress).allLevelTargets = {1};
  const std::pair<const char*, rt::Ref<ScreenPopup>*> popups[] = {
      {"shop", &form->popupShop},         {"setting", &form->popupSetting},
      {"rating", &form->popupRating},     {"no_internet", &form->popupNoInternet},
      {"challenge", &form->popupChallenge}, {"super_hard", &form->popupSuperHard},
      {"win_super_hard", &form->popupWinSuperHard}, {"progress", &form->popupProgress},
  };
  for (auto [name, slot] : popups) {
    SCOPED_TRACE(name);
    // An empty slot would be dereferenced on the next line, so the test stops here.
    ASSERT_TRUE(*slot);
    (*slot)->Show();
    // The progress popup gets only 0.9 seconds because its chest opens soon after and brings up
    // the prize popup, which would cover the picture.
    Run(name == std::string("progress") ? 0.9f : 2.5f);
    EXPECT_TRUE((*slot)->IsShown());
    screentest::Shot(engine, std::string("meta_") + name);
    (*slot)->Hide();
  }
  // Shown again, this time with 2.5 seconds to run, so the chest opens and the claim popup follows
  // by itself.
  form->popupProgress->Show();
  Run(2.5f);
  // Without this stop the picture would be saved under the prize's name with no prize in it.
  ASSERT_TRUE(form->popupClaimPrize->IsShown());
  screentest::Shot(engine, "meta_claim_prize");
}

}  // namespace
}  // namespace boltfall::test
