// The rectangle helpers the UI walk, the stencil and the art shapes share.
#include "runtime/core/math.h"

#include <gtest/gtest.h>

namespace {

using rt::Affine2;
using rt::Rect;

void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.w, want.w, 1e-4f);
  EXPECT_NEAR(got.h, want.h, 1e-4f);
}

TEST(TransformedBounds, IsTheBoxAroundTheCarriedCorners) {
  struct Case {
    const char* name;
    Affine2 m;
    Rect want;
  };
  const Rect r{1, 2, 4, 2};
  const Case cases[] = {
      {"identity", Affine2{}, r},
      {"moved and scaled", Affine2::Trs({10, -5}, 0, {2, 3}), {12, 1, 8, 6}},
      {"quarter turn", Affine2::Trs({0, 0}, 90, {1, 1}), {-4, 1, 2, 4}},
      {"mirrored", Affine2::Trs({0, 0}, 0, {-1, 1}), {-5, 2, 4, 2}},
      // An eighth turn of a 4 x 2 box spans (4 + 2) / sqrt 2 each way; its corner (1, 2) goes to
      // (-1, 3) / sqrt 2 and (1, 4) to (-3, 5) / sqrt 2.
      {"eighth turn", Affine2::Trs({0, 0}, 45, {1, 1}), {-2.1213203f, 2.1213203f, 4.2426407f, 4.2426407f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRect(rt::TransformedBounds(c.m, r), c.want);
  }
}

TEST(Intersection, IsTheOverlapOrNothing) {
  struct Case {
    const char* name;
    Rect a, b, want;
  };
  const Case cases[] = {
      {"overlapping", {0, 0, 4, 4}, {2, 1, 4, 4}, {2, 1, 2, 3}},
      {"one inside the other", {0, 0, 10, 10}, {2, 3, 1, 1}, {2, 3, 1, 1}},
      {"touching edges", {0, 0, 2, 2}, {2, 0, 2, 2}, {2, 0, 0, 2}},
      {"apart", {0, 0, 1, 1}, {3, 5, 1, 1}, {3, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRect(rt::Intersection(c.a, c.b), c.want);
    ExpectRect(rt::Intersection(c.b, c.a), c.want);
  }
}

}  // namespace
