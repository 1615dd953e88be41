// A caption bubble goes to the clear spot nearest the wanted one: up first, then down, then the
// screen's middle column, always on the screen and clear of what it must not hide.
#include "screens/bubble_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace boltfall {
namespace {

constexpr rt::Vec2 kScreen{540, 1170};
constexpr rt::Vec2 kBubble{300, 60};

TEST(BubblePlacementTest, TheBubbleTakesTheNearestClearSpotOnTheScreen) {
  struct Case {
    std::string name;
    rt::Vec2 wanted;
    std::vector<rt::Rect> avoid;
    std::optional<rt::Vec2> centre;
  };
  const float c = kBubbleClearance;
  const Case cases[] = {
      {"nothing in the way", {270, 800}, {}, rt::Vec2{270, 800}},
      {"a hole under it: just above the hole", {270, 800}, {{250, 790, 40, 40}}, rt::Vec2{270, 790 - c - 30}},
      {"the screen's top edge taken: just below the hole", {270, 40}, {{0, 0, 540, 20}, {250, 50, 40, 40}},
       rt::Vec2{270, 90 + c + 30}},
      {"past the left edge: pulled in", {20, 500}, {}, rt::Vec2{150 + c, 500}},
      {"the column blocked: the screen's middle", {160, 600}, {{0, 0, 100, 1170}}, rt::Vec2{270, 600}},
      {"no room anywhere", {270, 600}, {{0, 0, 540, 1170}}, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::optional<rt::Vec2> got = ClearBubbleCentre(kBubble, k.wanted, k.avoid, kScreen);
    ASSERT_EQ(got.has_value(), k.centre.has_value());
    if (!got) continue;
    EXPECT_NEAR(got->x, k.centre->x, kBubbleStep);
    EXPECT_NEAR(got->y, k.centre->y, kBubbleStep);
  }
}

}  // namespace
}  // namespace boltfall
