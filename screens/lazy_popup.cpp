#include "screens/lazy_popup.h"

#include <future>
#include <map>
#include <stdexcept>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "screens/popup_layer.h"

namespace boltfall {

namespace {

// The art of the last build of each popup that keeps its art, by stand-in name (main thread).
std::map<std::string, std::vector<rt::SpritePtr>>& KeptArt() {
  static std::map<std::string, std::vector<rt::SpritePtr>> kept;
  return kept;
}

}  // namespace

LazyPopup::~LazyPopup() { *stopArt_ = true; }

void LazyPopup::DrawArtAhead() {
  if (art.empty() || artAhead_.valid() || built_) return;
  artAhead_ = rt::FrameTask<std::vector<rt::SpritePtr>>(engine().workInFrame(), [art = art, stop = stopArt_] {
    // Two threads, each taking the next picture: the longest (first in the list) on one, the
    // rest beside it.
    std::vector<rt::SpritePtr> drawn(art.size());
    std::atomic<size_t> next{0};
    auto draw = [&] {
      for (size_t i; !*stop && (i = next++) < art.size();) drawn[i] = art[i]();
    };
    std::future<void> beside = std::async(std::launch::async, draw);
    draw();
    beside.get();
    return drawn;
  });
}

rt::Component& LazyPopup::Build() {
  if (built_) return *built_.get();
  if (!build) throw std::logic_error("LazyPopup " + gameObject().name + ": nothing to build");
  const int place = transform().GetSiblingIndex();
  // Held while the popup is built, which finds them in the sprite cache.
  std::vector<rt::SpritePtr> drawn = artAhead_.valid() ? artAhead_.Take() : std::vector<rt::SpritePtr>();
  rt::Component* popup = build();
  if (!popup) throw std::logic_error("LazyPopup " + gameObject().name + ": the build gave no popup");
  if (keepArt) KeptArt()[gameObject().name] = std::move(drawn);
  build = nullptr;
  built_ = popup;
  // The popup takes the stand-in's place: its rank among its siblings and its popup layer.
  popup->transform().SetSiblingIndex(place);
  if (gameObject().GetComponent<PopupLayer>() && !popup->gameObject().GetComponent<PopupLayer>())
    popup->gameObject().AddComponent<PopupLayer>();
  gameObject().engine().Destroy(&gameObject());
  return *popup;
}

void LazyPopup::Show() {
  auto* popup = dynamic_cast<ScreenPopup*>(&Build());
  if (!popup) throw std::logic_error("LazyPopup " + gameObject().name + ": the popup is not shown by its slot");
  popup->Show();
}

LazyPopup& AddLazyPopup(rt::GameObject& canvas, const std::string& name,
                        std::function<rt::Component*(rt::GameObject& canvas)> build) {
  rt::GameObject* place = canvas.engine().CreateObject(name + " (built when shown)", &canvas.transform());
  place->SetActive(false);
  auto* lazy = place->AddComponent<LazyPopup>();
  lazy->build = [canvasRef = rt::Ref<rt::GameObject>(&canvas), build = std::move(build)]() -> rt::Component* {
    return canvasRef ? build(*canvasRef.get()) : nullptr;
  };
  return *lazy;
}

ScreenPopup* BuiltPopup(const rt::Ref<ScreenPopup>& slot) {
  if (auto* lazy = dynamic_cast<LazyPopup*>(slot.get())) return dynamic_cast<ScreenPopup*>(&lazy->Build());
  return slot.get();
}

}  // namespace boltfall
