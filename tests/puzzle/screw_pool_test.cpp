// The screws outlive the scene: a level change takes the old level's screws back from the pool,
// as its template builds them, and shows none of them but those of the new level's holes.
#include <set>
#include <sstream>

#include "puzzle/board_templates.h"
#include "puzzle/flinker.h"
#include "runtime/render/sprite_renderer.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

std::string ThreeScrewLevel() {
  return LevelJson(
      "[{\"x\": -1.2, \"y\": 0.5, \"screw\": true}, {\"x\": 1.2, \"y\": 0.5, \"screw\": true},"
      " {\"x\": 0, \"y\": -1.5, \"screw\": true}, {\"x\": 0.5, \"y\": 2}]",
      {Capsule(0, 0.5f, 3.04f, 0, 0, "[[-1.2, 0], [1.2, 0]]")});
}

// What a screw shows and where, node by node under it: active flags, local poses (its own place
// is its hole's), and each sprite's drawing (enabled, picture, order, colour), plus its flinker.
std::string Look(Screw& screw) {
  std::ostringstream out;
  screw.gameObject().VisitTree(true, [&](rt::GameObject& go) {
    const rt::Transform& t = go.transform();
    out << go.name << (go.activeSelf() ? " on" : " off");
    if (&go != &screw.gameObject()) out << " at " << t.localPosition().x << "," << t.localPosition().y;
    out << " rot " << t.localRotation() << " scale " << t.localScale().x << "," << t.localScale().y;
    for (rt::SpriteRenderer* r : go.GetComponents<rt::SpriteRenderer>())
      out << " | sprite " << r->enabled() << " " << r->sprite.get() << " order " << r->sortingOrder << " colour "
          << r->color.r << "," << r->color.g << "," << r->color.b << "," << r->color.a;
    out << "\n";
    return true;
  });
  out << "flinker " << screw.flinker->enabled() << " tut " << screw.flinker->isTut << "\n";
  return out.str();
}

class ScrewPoolTest : public BoardFixture {
 protected:
  void SetUp() override { Open({ThreeScrewLevel(), ThreeScrewLevel()}); }
  std::set<int> ScrewIds() {
    std::set<int> ids;
    for (const rt::Ref<Screw>& s : level().screws) ids.insert(s->GetInstanceID());
    return ids;
  }
};

TEST_F(ScrewPoolTest, AScrewUsedInALevelIsResetToItsBuiltLook) {
  Screw& used = *level().screws.at(0);
  // Lifted, skinned, flashing for the tutorial, hidden under a win popup.
  used.PullUpSlowly();
  used.spriteScrew->color = rt::Color(1, 0, 0, 1);
  used.imageScrew->SetLocalScale({0.5f, 0.5f, 1});
  used.stroke1->SetLocalPosition({0, 0.3f, 0});
  used.flinker->isTut = true;
  used.FlashingScrew();
  Frames(5);
  for (rt::SpriteRenderer* r : used.gameObject().GetComponentsInChildren<rt::SpriteRenderer>(true)) r->SetEnabled(false);
  used.transform().SetLocalScale({2, 2, 1});

  ResetScrew(used);
  Screw& fresh = *engine.Instantiate(*BoardTemplates(engine).screw)->GetComponent<Screw>();
  EXPECT_EQ(Look(used), Look(fresh));
}

TEST_F(ScrewPoolTest, ALevelChangeTakesTheScrewsBackAndShowsOnlyTheNewLevels) {
  const std::set<int> before = ScrewIds();
  level().screws.at(0)->PullUpSlowly();
  record().indexLevel = 1;
  engine.scenes().LoadScene("Game");
  Seconds(kFadeInSeconds);
  EXPECT_EQ(ScrewIds(), before) << "the new level built its screws again";
  int shown = 0, held = 0;
  for (const rt::Ref<Hole>& h : level().holes) held += h->hasScrew;
  for (const Screw* s : engine.FindObjectsOfType<Screw>())
    if (s->gameObject().activeInHierarchy()) ++shown;
  EXPECT_EQ(shown, held);
  for (const rt::Ref<Hole>& h : level().holes) {
    SCOPED_TRACE(h->gameObject().name);
    EXPECT_EQ(h->screw->gameObject().activeSelf(), h->hasScrew);
    EXPECT_EQ(h->screw->hole.get(), h.get());
    EXPECT_EQ(h->screw->transform().position().xy(), h->transform().position().xy());
    EXPECT_EQ(h->screw->spriteScrew->sortingOrder, Screw::kLoweringOrder) << "still drawn as lifted";
  }
}

}  // namespace
}  // namespace boltfall::test
