// Scene data of the meta-game's popups on the game screen: progress and prize, challenge offer,
// super-hard list and win, skin shop, settings, rating, no-internet, warning, and the testers'
// panel of the marketing build. Each is built under the popup canvas, hidden, and put into its
// slot of the game screen.
#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "meta/popup_rating_settings.h"
#include "puzzle/level_shelf.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "screens/form_game.h"
#include "screens/lazy_popup.h"
#include "screens/ui_kit.h"

namespace boltfall {

class GameConfig;

struct MetaPopupSettings {
  std::string storePageUrl;   // where four and five stars lead (StoreSettings::PageUrl)
  int normalLevelCount = 0;   // the testers' panel jumps within this many levels
  bool isMkt = false;         // marketing build: the testers' panel and its button
};

// Builds every meta popup under popupCanvas and fills form's popup slots. screenCanvas (may be
// null) takes the testers' panel button in the marketing build.
void BuildMetaPopups(rt::Engine& engine, FormGame& form, rt::GameObject& popupCanvas, rt::GameObject* screenCanvas,
                     const MetaPopupSettings& settings);

// Gives the catalogue the challenge levels' previews, each read and drawn when first shown (once
// per run; the catalogue keeps them); drawInFrame as LevelPreviews::drawInFrame.
void SetChallengePreviews(GameConfig& config, const LevelShelf& challengeLevels, bool drawInFrame = false);

namespace metascene {
// Shared by the builders of the meta popups (meta_popups*.cpp).
template <class T, class F>
void OnClick(const kit::ButtonParts& parts, T& target, F f) {
  rt::Ref<T> ref = &target;
  parts.button->AddListener([ref, f] {
    if (ref) f(*ref);
  });
}
// A popup whose root starts hidden, with the pop-in effect on its panel. A popup shown with the
// medium-rectangle ad takes kit::kAboveAdSlot as its offset.
kit::PopupParts HiddenPopup(rt::Engine& engine, rt::GameObject& canvas, const std::string& name, rt::Vec2 size,
                            const std::string& title, rt::Vec2 offset = {0, 0});
// A stand-in under canvas for the popup that build makes into form's slot when it is first
// wanted. A ScreenPopup slot holds the stand-in until then; the stand-in is returned for a slot of
// another type to keep.
template <class T>
LazyPopup& AddLazyPopup(FormGame& form, rt::GameObject& canvas, const std::string& name, rt::Ref<T> FormGame::*slot,
                        std::function<void(rt::Engine&, FormGame&, rt::GameObject&)> build) {
  LazyPopup& lazy = boltfall::AddLazyPopup(
      canvas, name, [formRef = rt::Ref<FormGame>(&form), slot, build](rt::GameObject& c) -> rt::Component* {
        if (!formRef) return nullptr;
        build(c.engine(), *formRef.get(), c);
        return (formRef.get()->*slot).get();
      });
  if constexpr (std::is_same_v<T, ScreenPopup>) form.*slot = &lazy;
  return lazy;
}
void BuildShopPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas);
void BuildSuperHardPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas);
void BuildWinSuperHardPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas);
}  // namespace metascene

}  // namespace boltfall
