#include "meta/popup_super_hard.h"

#include <string>

#include "meta/game_config.h"
#include "meta/super_hard_card.h"
#include "runtime/engine.h"
#include "runtime/tween_manager.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void PopupSuperHard::OnEnable() {
  if (built_) return;
  built_ = true;
  existingCoin = screen::Record().coin;
  if (coinText) coinText->text = std::to_string(existingCoin);
  allSuperHardData = GameConfig::Ins().superHardScript.allSuperHardCards;
  if (!superHardCardPrefab || !cardHolder) return;
  for (const SuperHardCardData& data : allSuperHardData) {
    rt::GameObject* go = engine().Instantiate(*superHardCardPrefab, &cardHolder->transform());
    go->name = "SuperHardCard" + std::to_string(data.cardId + 1);
    SuperHardCard* card = go->GetComponent<SuperHardCard>();
    if (!card) continue;
    card->popup = this;
    card->SetupCard(data);
    cards.push_back(card);
  }
}

void PopupSuperHard::BuyCard() {
  screen::BlockInput();
  coinTween_.Kill();
  rt::Ref<PopupSuperHard> self = this;
  const int target = screen::Record().coin;
  coinTween_ = engine()
                   .tweens()
                   .ValueInt(existingCoin, target, kCoinCountSeconds,
                             [self](int v) {
                               if (self && self->coinText) self->coinText->text = std::to_string(v);
                             })
                   .SetTarget(gameObject())
                   .OnComplete([self, target] {
                     screen::UnblockInput();
                     if (self) self->existingCoin = target;
                   });
}

void PopupSuperHard::Close() {
  screen::MrecToBanner();
  if (FormGame* form = screen::Form()) {
    form->ResumeGame();
    form->CheckSuperHardNoti();
  }
  screen::Click();
  Hide();
}

}  // namespace boltfall
