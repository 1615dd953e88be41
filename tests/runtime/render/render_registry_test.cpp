// The registry holds exactly the enabled world renderers, whatever order they come and go in, and
// hands them out by sorting order with ties in creation order.
#include "runtime/render/render_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/render/sprite_renderer.h"

namespace rt {
namespace {

struct RenderRegistryTest : ::testing::Test {
  RenderRegistryTest() {
    for (int i = 0; i < 6; ++i)
      renderers.push_back(engine.CreateObject("R" + std::to_string(i))->AddComponent<SpriteRenderer>(nullptr, i % 3));
  }
  // Names of the registry's renderers in drawing order.
  std::string Drawn() {
    std::string names;
    for (Renderer* r : engine.system<RenderRegistry>().SortedRenderers()) names += r->gameObject().name + " ";
    return names;
  }
  Engine engine;
  std::vector<SpriteRenderer*> renderers;
};

TEST_F(RenderRegistryTest, HoldsTheEnabledRenderersInDrawingOrder) {
  EXPECT_EQ(Drawn(), "R0 R3 R1 R4 R2 R5 ");
  struct Step {
    int renderer;
    bool enabled;
    const char* drawn;
  };
  // First, middle and last places go and come back; a renderer enabled twice is held once.
  for (const Step& s : {Step{0, false, "R3 R1 R4 R2 R5 "}, Step{4, false, "R3 R1 R2 R5 "},
                        Step{5, false, "R3 R1 R2 "}, Step{0, true, "R0 R3 R1 R2 "}, Step{5, true, "R0 R3 R1 R2 R5 "},
                        Step{4, true, "R0 R3 R1 R4 R2 R5 "}, Step{1, false, "R0 R3 R4 R2 R5 "}}) {
    SCOPED_TRACE(s.renderer);
    renderers[size_t(s.renderer)]->SetEnabled(s.enabled);
    EXPECT_EQ(Drawn(), s.drawn);
  }
  engine.system<RenderRegistry>().Add(renderers[0]);
  EXPECT_EQ(Drawn(), "R0 R3 R4 R2 R5 ");
}

TEST_F(RenderRegistryTest, ADestroyedRendererLeavesAndTheOthersStay) {
  engine.DestroyImmediate(&renderers[2]->gameObject());
  engine.DestroyImmediate(&renderers[0]->gameObject());
  EXPECT_EQ(Drawn(), "R3 R1 R4 R5 ");
  renderers[3]->gameObject().SetActive(false);
  EXPECT_EQ(Drawn(), "R1 R4 R5 ");
}

}  // namespace
}  // namespace rt
