// A popup slot holding a stand-in: nothing is built until the popup is shown, then the popup
// takes the stand-in's place among its siblings and its slot, once.
#include "screens/lazy_popup.h"

#include <gtest/gtest.h>

#include "runtime/core/engine.h"
#include "screens/popup_layer.h"

namespace boltfall::test {
namespace {

struct LazyPopupTest : ::testing::Test {
  // A canvas holding Before, the stand-in, After; the build puts a popup last, as builders do.
  LazyPopupTest() {
    canvas = engine.CreateObject("Canvas");
    engine.CreateObject("Before", &canvas->transform());
    rt::GameObject* place = engine.CreateObject("Place", &canvas->transform());
    place->SetActive(false);
    engine.CreateObject("After", &canvas->transform());
    lazy = place->AddComponent<LazyPopup>();
    slot = lazy.get();
    lazy->build = [this]() -> ScreenPopup* {
      ++builds;
      rt::GameObject* root = engine.CreateObject("Popup", &canvas->transform());
      root->SetActive(false);
      slot = root->AddComponent<ScreenPopup>();
      return slot.get();
    };
  }
  std::string Order() const {
    std::string names;
    for (rt::Transform* t : canvas->transform().children()) names += t->name() + " ";
    return names;
  }

  rt::Engine engine;
  rt::GameObject* canvas = nullptr;
  rt::Ref<LazyPopup> lazy;
  rt::Ref<ScreenPopup> slot;
  int builds = 0;
};

TEST_F(LazyPopupTest, ShowingBuildsThePopupInThePlaceOfItsStandInOnce) {
  EXPECT_FALSE(slot->IsShown());
  slot->Hide();
  EXPECT_EQ(builds, 0) << "hiding what was never shown builds nothing";

  lazy->Show();
  EXPECT_EQ(builds, 1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(dynamic_cast<LazyPopup*>(slot.get()), nullptr) << "the slot holds the popup now";
  EXPECT_TRUE(slot->IsShown());
  EXPECT_EQ(Order(), "Before Popup Place After ");

  lazy->Show();  // a second call before the stand-in goes shows the same popup
  EXPECT_EQ(builds, 1);
  engine.Frame(1.f / 60);
  EXPECT_FALSE(lazy) << "the stand-in is gone";
  EXPECT_EQ(Order(), "Before Popup After ");
  EXPECT_EQ(BuiltPopup(slot), slot.get());
}

TEST_F(LazyPopupTest, ThePopupGetsTheLayerOfItsStandIn) {
  lazy->gameObject().AddComponent<PopupLayer>();
  ScreenPopup* popup = BuiltPopup(slot);
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(popup->gameObject().GetComponent<PopupLayer>(), nullptr);
}

TEST_F(LazyPopupTest, BuiltPopupBuildsAStandInWithoutShowingIt) {
  ScreenPopup* popup = BuiltPopup(slot);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup, slot.get());
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(BuiltPopup(rt::Ref<ScreenPopup>()), nullptr);
}

}  // namespace
}  // namespace boltfall::test
