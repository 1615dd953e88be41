/*
 * Builds pieces of the UI kit on a real engine and canvas and checks them as a player would meet
 * them: by the pixels of the icons, by taps sent through the input queue, and by the text a badge
 * shows. Each test gets a fresh fixture with its own engine, adds kit parts under the canvas root,
 * then either taps canvas points and runs frames or reads the returned parts directly. The last
 * test builds a picture for people to look at.
 */
#include "screens/ui_kit.h"

#include <gtest/gtest.h>

#include "runtime/ui/ui_canvas.h"
#include "tests/runtime/ui/ui_test_scene.h"
#include "tests/screens/screen_shots.h"

namespace {

constexpr float kDt = 1.f / 60;
using namespace boltfall;

class UiKit : public ::testing::Test {
 protected:
  // Member initialisers run in declaration order, so the engine has to stay above the canvas made
  // from it, and the canvas above the root taken from that.
  rt::Engine engine{1080, 2340};
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  rt::GameObject& root = canvas->gameObject();

  // Takes a canvas point and converts it to screen coordinates. Press and release go into separate
  // frames, so a click is complete when this returns.
  void Tap(rt::Vec2 canvasPoint) {
    engine.input().QueuePointerDown(uitest::Screen(canvasPoint));
    engine.Frame(kDt);
    engine.input().QueuePointerUp(uitest::Screen(canvasPoint));
    engine.Frame(kDt);
  }
};

// Share of a sprite's texture pixels that are at least half opaque.
float Coverage(const rt::Sprite& sprite) {
  const rt::Texture& tex = *sprite.texture;
  int opaque = 0;
  // Pixels are four bytes with alpha last, so pixel 2 has its alpha at byte 2 * 4 + 3 = 11.
  for (int i = 0; i < tex.width * tex.height; ++i) opaque += tex.rgba[size_t(i) * 4 + 3] >= 128;
  return float(opaque) / float(tex.width * tex.height);
}

TEST_F(UiKit, EveryIconIsDrawnAndFitsItsSquare) {
  // The loop ends at Play, so an icon whose value is above Play would not be checked.
  for (int i = 0; i <= int(kit::Icon::Play); ++i) {
    SCOPED_TRACE(i);
    rt::SpritePtr icon = kit::IconSprite(kit::Icon(i));
    ASSERT_NE(icon, nullptr);
    float coverage = Coverage(*icon);
    EXPECT_GT(coverage, 0.08f) << "glyph too thin or missing";
    EXPECT_LT(coverage, 0.9f) << "glyph fills its whole square";
    EXPECT_EQ(icon, kit::IconSprite(kit::Icon(i))) << "icons are rasterised once and shared";
  }
}

TEST_F(UiKit, OpenPopupTakesEveryTapBehindItAndItsCloseButtonWorks) {
  int behind = 0, closed = 0;
  kit::ButtonParts under = kit::AddButton(engine, root, "Under", kit::ButtonStyle::Primary, "PLAY", kit::kCentre,
                                          {0, 900}, {400, 150});
  under.button->AddListener([&] { ++behind; });
  kit::PopupParts popup = kit::AddPopup(engine, root, "Popup", {900, 1100}, "TITLE");
  kit::ButtonParts close = kit::AddCloseButton(engine, *popup.panel);
  close.button->AddListener([&] {
    ++closed;
    popup.root->SetActive(false);
  });
  ASSERT_NE(popup.title, nullptr);
  EXPECT_EQ(popup.title->text, "TITLE");

  // The canvas centre is (540, 1170), so this is the middle of the button placed 900 above it. The
  // panel reaches up to 1170 + 550 = 1720 and the tap is at 2070, so it lands outside the panel
  // and has to be stopped by the rest of the popup.
  Tap({540, 1170 + 900});  // the button behind, under the dim
  EXPECT_EQ(behind, 0);
  // The close button sits inside the panel's top-right corner: (540 + 450 - 24, 1170 + 550 - 24).
  Tap({966, 1696});
  EXPECT_EQ(closed, 1);
  Tap({540, 1170 + 900});
  EXPECT_EQ(behind, 1) << "a closed popup no longer blocks";
}

TEST_F(UiKit, BadgesShowTheirMark) {
  kit::ButtonParts owner = kit::AddRoundButton(engine, root, "Tool", kit::ButtonStyle::Secondary, kit::Icon::Drill,
                                               kit::kCentre, {0, 0}, 200);
  struct Case {
    kit::BadgeKind kind;
    std::string text, shown;
  };
  for (const Case& c : {Case{kit::BadgeKind::Alert, "", "!"}, Case{kit::BadgeKind::Add, "", "+"},
                        Case{kit::BadgeKind::Count, "3", "3"}}) {
    kit::BadgeParts badge = kit::AddBadge(engine, *owner.go, c.kind, 64, c.text);
    EXPECT_EQ(badge.text->text, c.shown);
    // The mark lies over its owner, so its text must not catch taps meant for the button.
    EXPECT_EQ(badge.text->raycastTarget, false);
  }
}

// Not a check: a picture of every part of the kit for looking at (BOLTFALL_SHOTS=dir).
TEST_F(UiKit, Gallery) {
  if (!std::getenv("BOLTFALL_SHOTS")) GTEST_SKIP() << "set BOLTFALL_SHOTS to a folder to get the picture";
  kit::AddImage(engine, root, "Back", nullptr, kit::kCentre, {0, 0}, {1080, 2340}, rt::Color::Rgb(0x2E4A7D));
  kit::AddCoinCounter(engine, root, {0.5f, 1}, {0, -90});
  kit::PopupParts popup = kit::AddPopup(engine, root, "Popup", {920, 1500}, "LEVEL COMPLETE");
  kit::AddCloseButton(engine, *popup.panel);
  const kit::ButtonStyle styles[] = {kit::ButtonStyle::Primary, kit::ButtonStyle::Secondary, kit::ButtonStyle::Ads,
                                     kit::ButtonStyle::Warning, kit::ButtonStyle::Danger, kit::ButtonStyle::Grey};
  for (int i = 0; i < 6; ++i) {
    // Two columns and three rows: i = 3 goes right at x = 210 and, as 3 / 2 is 1, to y = -260 -
    // 190 = -450.
    auto parts = kit::AddButton(engine, *popup.panel, "B", styles[i], "CLAIM x2", kit::Icon(i + 1), kit::kTop,
                                {i % 2 == 0 ? -210.f : 210.f, -260.f - (i / 2) * 190.f}, {390, 150});
    if (styles[i] == kit::ButtonStyle::Ads) kit::AddAdMark(engine, *parts.go);
  }
  // Six icons to a row: i = 7 lands at x = -360 + 144 = -216, y = -880 - 140 = -1020.
  for (int i = 0; i <= int(kit::Icon::Play); ++i)
    kit::AddIcon(engine, *popup.panel, kit::Icon(i), kit::kTop, {-360.f + (i % 6) * 144.f, -880.f - (i / 6) * 140.f},
                 120);
  auto tool = kit::AddRoundButton(engine, root, "Tool", kit::ButtonStyle::Secondary, kit::Icon::Drill, kit::kBottom,
                                  {-200, 200}, 200, "DRILL");
  kit::AddBadge(engine, *tool.go, kit::BadgeKind::Count, 70, "2");
  auto add = kit::AddRoundButton(engine, root, "Tool2", kit::ButtonStyle::Secondary, kit::Icon::Hint, kit::kBottom,
                                 {200, 200}, 200);
  kit::AddBadge(engine, *add.go, kit::BadgeKind::Add, 70);
  engine.Frame(kDt);
  screentest::Shot(engine, "ui_kit_gallery");
}

}  // namespace
