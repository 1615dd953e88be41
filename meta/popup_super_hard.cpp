/*
 * The first showing copies the card data from the game config and lays out one instance of the
 * template per entry, in a grid centred on the holder. A purchase runs the coin display from the
 * last known amount to the record's, with input blocked until the count completes.
 */
#include "meta/popup_super_hard.h"

#include <algorithm>
#include <string>

#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "meta/super_hard_card.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/form_game.h"

namespace boltfall {

void PopupSuperHard::OnEnable() {
  // A later showing stops here, otherwise a second set of cards would be created over the first.
  if (built_) return;
  built_ = true;
  existingCoin = game::Record().coin;
  if (coinText) coinText->text = std::to_string(existingCoin);
  allSuperHardData = GameConfig::Ins().superHardScript.allSuperHardCards;
  if (!superHardCardPrefab || !cardHolder) return;
  // Rounds up, so a part-filled last row counts: 5 cards in 2 columns give 6 / 2 = 3 rows.
  const int rows = (int(allSuperHardData.size()) + columns - 1) / std::max(columns, 1);
  for (size_t i = 0; i < allSuperHardData.size(); ++i) {
    const SuperHardCardData& data = allSuperHardData[i];
    rt::GameObject* go = engine().Instantiate(*superHardCardPrefab, &cardHolder->transform());
    go->name = "SuperHardCard" + std::to_string(data.cardId + 1);
    if (auto* rect = go->GetComponent<rt::RectTransform>()) {
      const int col = int(i) % columns, row = int(i) / columns;
      // With 2 columns, 3 rows and spacing 440 by 350, x is -220 or 220 and y is 350, 0 or -350;
      // the fifth card (i = 4) lands at (-220, -350).
      rect->anchoredPosition = {(float(col) - float(columns - 1) / 2) * cardSpacing.x,
                                (float(rows - 1) / 2 - float(row)) * cardSpacing.y};
    }
    SuperHardCard* card = go->GetComponent<SuperHardCard>();
    if (!card) continue;
    card->popup = this;
    card->SetupCard(data);
    cards.push_back(card);
  }
}

void PopupSuperHard::BuyCard() {
  game::BlockInput();
  coinTween_.Kill();
  rt::Ref<PopupSuperHard> self = this;
  const int target = game::Record().coin;
  coinTween_ = engine()
                   .system<rt::TweenManager>()
                   .ValueInt(existingCoin, target, kCoinCountSeconds,
                             [self](int v) {
                               if (self && self->coinText) self->coinText->text = std::to_string(v);
                             })
                   .SetTarget(gameObject())
                   .OnComplete([self, target] {
                     // Input is released before the popup is tested, so that doesn't depend on the
                     // popup still existing.
                     game::UnblockInput();
                     if (self) self->existingCoin = target;
                   });
}

void PopupSuperHard::Close() {
  game::MrecToBanner();
  if (FormGame* form = FormGame::Ins()) {
    form->ResumeGame();
    form->CheckSuperHardNoti();
  }
  game::Click();
  Hide();
}

}  // namespace boltfall
