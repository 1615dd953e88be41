/*
 * Tapping a star only stores the choice and repaints the row, while the rate button decides
 * whether the store page opens. Both ways out end in Close, which marks the record as rated,
 * resumes the game screen and hides the popup.
 */
#include "meta/popup_rating.h"

#include <spdlog/spdlog.h>

#include "game/game_context.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "screens/form_game.h"

namespace boltfall {

void PopupRating::OnEnable() {
  currentStar = 0;
  for (auto& star : allStarImgs)
    if (star) star->sprite = offStar;
  if (rateBtn) rateBtn->SetActive(false);
}

void PopupRating::RateStar(int star) {
  currentStar = star;
  SetupStar(star);
  if (rateBtn) rateBtn->SetActive(true);
}

void PopupRating::SetupStar(int star) {
  game::Click();
  // With star = 3, images 0 to 2 get onStar and the rest get offStar.
  for (size_t i = 0; i < allStarImgs.size(); ++i)
    if (allStarImgs[i]) allStarImgs[i]->sprite = int(i) < star ? onStar : offStar;
}

void PopupRating::Rate() {
  // A page that can't be opened is only logged, so the popup still closes as usual.
  if (currentStar >= kStoreStars) {
    rt::UrlOpener* opener = engine().services().urlOpener.get();
    if (storePageUrl.empty() || !opener) spdlog::warn("Rating: no store page to open");
    else if (!opener->Open(storePageUrl)) spdlog::warn("Rating: the store page did not open");
  }
  Close();
}

void PopupRating::Close() {
  game::Record().isRate = true;
  if (FormGame* form = FormGame::Ins()) form->ResumeGame();
  game::Click();
  Hide();
}

}  // namespace boltfall
