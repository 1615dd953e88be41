// The booster fixture with the boosters' scene data built onto three booster buttons made with
// the look kit, as the game screen makes them: buttons, badges, tutorials, panels and popups.
#pragma once
#include <stdexcept>

#include "boosters/booster_drill.h"
#include "boosters/booster_hint.h"
#include "boosters/booster_offer.h"
#include "boosters/booster_screw.h"
#include "boosters/popup_phase_drill.h"
#include "boosters/popup_phase_screw.h"
#include "boosters/popup_show_hint.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_rect_transform.h"
#include "scenes/booster_screen.h"
#include "screens/lazy_popup.h"
#include "screens/ui_kit.h"
#include "screens/ui_manager.h"
#include "tests/boosters/booster_fixture.h"

namespace boltfall::test {

// TwoScrewLevel with its recorded solution (the hint picture needs one).
inline std::string SolvedTwoScrewLevel() { return TwoScrewLevel("\"solution\": [[0, 2], [1, 3]]"); }

class BoosterScreenFixture : public BoosterFixture {
 protected:
  static constexpr int kTestScreenOrder = 20;
  static constexpr int kTestPopupOrder = 150;

  void OpenScreen(int level = 0) {
    OpenBoard({SolvedTwoScrewLevel()});
    record().level = level;
    // Above the scene's own screen and popups, so these buttons and popups take the taps.
    rt::GameObject* canvas = engine.CreateObject("TestScreen");
    canvas->AddComponent<rt::Canvas>()->sortingOrder = kTestScreenOrder;
    rt::GameObject* bar = kit::AddNode(engine, *canvas, "Bottom", kit::kBottom, {0, 220}, {1080, 240});
    rt::GameObject* popups = engine.CreateObject("TestPopups");
    popups->AddComponent<rt::Canvas>()->sortingOrder = kTestPopupOrder;
    BoosterButtonParts buttons[3];
    const kit::Icon icons[3] = {kit::Icon::Drill, kit::Icon::Screw, kit::Icon::Hint};
    const char* names[3] = {"BoosterDrill", "BoosterScrew", "BoosterHint"};
    for (int i = 0; i < 3; ++i) {
      kit::ButtonParts b = kit::AddRoundButton(engine, *bar, names[i], kit::ButtonStyle::Secondary, icons[i],
                                               kit::kCentre, {-220.f + 220.f * float(i), 0}, 180, "BOOST");
      kit::BadgeParts count = kit::AddBadge(engine, *b.go, kit::BadgeKind::Count, 70, "0");
      kit::BadgeParts add = kit::AddBadge(engine, *b.go, kit::BadgeKind::Add, 70);
      b.go->AddComponent<BoosterSlot>();
      buttons[i] = {b.go, count.go, count.text, add.go};
    }
    auto hints = std::make_shared<HintPictures>(
        "allHints", std::vector<puzzle::LevelData>{puzzle::ParseLevel(SolvedTwoScrewLevel(), "normal/001.json")});
    parts = BuildBoosters(engine, form(), buttons[0], buttons[1], buttons[2], *popups, hints, hints);
    Frames(1);
  }

  BoosterDrill& drill() { return *parts.drill; }
  BoosterScrew& screw() { return *parts.screw; }
  BoosterHint& hint() { return *parts.hint; }
  PopupShowHint& showHint() { return popup<PopupShowHint>(form().popupShowHint); }
  template <class T>
  T& popup(rt::Ref<ScreenPopup>& slot) {
    T* built = dynamic_cast<T*>(BuiltPopup(slot));
    if (!built) throw std::logic_error("popup slot is empty or of another type");
    return *built;
  }
  bool Shown(const rt::Ref<ScreenPopup>& slot) { return slot->gameObject().activeInHierarchy(); }
  bool InputBlocked() { return UIManager::Ins().objBlockInput && UIManager::Ins().objBlockInput->activeSelf(); }

  // The first object of that name under root, depth first.
  static rt::GameObject* FindDescendant(rt::GameObject& root, const std::string& name) {
    for (rt::Transform* child : root.transform().children()) {
      if (child->gameObject().name == name) return &child->gameObject();
      if (rt::GameObject* found = FindDescendant(child->gameObject(), name)) return found;
    }
    return nullptr;
  }
  rt::GameObject& Descendant(rt::GameObject& root, const std::string& name) {
    rt::GameObject* found = FindDescendant(root, name);
    if (!found) throw std::logic_error("no " + name + " under " + root.name);
    return *found;
  }

  // A real tap on a UI element, pressed and released.
  void TapUi(rt::GameObject& element) {
    const rt::Vec2 screen = element.GetComponent<rt::RectTransform>()->LocalToScreen().Apply({0, 0});
    engine.input().QueuePointerDown(screen);
    Frames(1);
    engine.input().QueuePointerUp(screen);
    Frames(1);
  }

  BoosterScreenParts parts;
};

}  // namespace boltfall::test
