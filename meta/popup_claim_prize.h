// What a progress chest pays: the level chest a skin card the player does not own yet (equipped
// at once), the journey chest one booster. Both can open on the same win.
#pragma once
#include <optional>
#include <vector>

#include "catalogue/card_data.h"
#include "runtime/core/ref.h"
#include "runtime/host/platform_services.h"
#include "runtime/render/sprite.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_text.h"
#include "save/player_record.h"
#include "screens/screen_popup.h"

namespace boltfall {

class GameConfig;

enum class BoosterPrize { DRILL = 0, SCREW = 1, HINT = 2 };

class PopupClaimPrize : public ScreenPopup {
 public:
  // Coins the level chest pays when no card is left to give (every prize card owned while the
  // all-owned test still sees a card it counts, e.g. a first card whose entry was never set).
  static constexpr int kNoCardCoins = 200;
  // Layout of the prizes, reference pixels: the panel takes the height of what it shows, with this
  // room under its title ribbon and over its continue button, and this gap between two prizes.
  static constexpr float kTopRoom = 125, kBottomRoom = 270, kItemGap = 40;

  // Scene data.
  rt::Ref<rt::GameObject> levelItemHolder;
  rt::Ref<rt::GameObject> screwGO, bracketGO, backGO, coinGO;
  rt::Ref<rt::Image> screwFrameImg, screwHeadImg, screwThreadImg, bracketImg, backImg;
  rt::Ref<rt::Text> cardNameText, coinText;
  rt::Ref<rt::GameObject> journeyItemHolder;
  rt::Ref<rt::Image> journeyItemImg;
  rt::Ref<rt::Text> journeyItemText;
  std::vector<rt::SpritePtr> boosterSprs;  // drill, screw remover, hint

  // True when every prize card the test counts is owned: screws from the second to the last but
  // one, every bracket and every back (first ones included).
  static bool AllCardsOwned(PlayerRecord& record, const GameConfig& config);
  // Draws a card the player does not own, starting with the series `firstSeries` (0 screw,
  // 1 bracket, 2 back) and trying each series once; unlocks and equips it. Empty when no series
  // has a candidate.
  static std::optional<CardData> GiveCard(PlayerRecord& record, const GameConfig& config, int firstSeries,
                                          rt::RandomSource& random);
  // Adds one booster of the kind to the record.
  static void GiveBooster(PlayerRecord& record, BoosterPrize prize);

  // Pays the opened chests and shows the prizes. Called by the progress popup after showing this.
  void Setup(bool isLevelComplete, bool isJourneyComplete);
  // Its button: the next level.
  void Continue();

 private:
  void ShowCard(const CardData& card);
  void ShowCoins(int coins);
  // Stacks the shown prizes in the middle of the panel and fits the panel's height to them.
  void ArrangeItems();
};

}  // namespace boltfall
