// A popup's stand-in until the popup is first wanted: a scene load (one per level) then builds
// no popup the player never opens. Building puts the popup in the stand-in's place among its
// siblings (so it draws where it always did), with the stand-in's popup layer when it has one.
// A slot of ScreenPopups holds the stand-in itself until then, and showing it builds and shows
// the popup; a slot of another popup type stays empty until its stand-in is built.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/frame_task.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/render/sprite.h"
#include "screens/screen_popup.h"

namespace boltfall {

class LazyPopup : public ScreenPopup {
 public:
  // Scene data: builds the popup, puts it into its slot and returns its behaviour (on its root).
  std::function<rt::Component*()> build;
  // Scene data: the pictures the popup shows, one call each (through the sprite cache), the
  // longest to draw first.
  std::vector<std::function<rt::SpritePtr()>> art;
  // Scene data: the art stays from this build to the next build of a popup of this name (in a
  // later scene), so a popup shown every level draws only what changed since the last.
  bool keepArt = false;

  ~LazyPopup() override;
  // Draws `art` on a worker and keeps it until the popup is built, so the popup's first showing
  // draws no picture in its frame (with work in frame, it is drawn when the popup is built). A
  // stand-in that goes first stops the drawing after the picture in hand.
  void DrawArtAhead();
  // The art drawn ahead is ready to be taken (tests).
  bool ArtDrawn() const { return artAhead_.Done(); }

  // The popup, built on the first call; the stand-in goes.
  rt::Component& Build();
  // Builds the popup and shows it; throws std::logic_error when it is no ScreenPopup.
  void Show() override;
  void Hide() override {}  // nothing is shown before it is built

 private:
  rt::Ref<rt::Component> built_;
  std::shared_ptr<std::atomic<bool>> stopArt_ = std::make_shared<std::atomic<bool>>(false);
  rt::FrameTask<std::vector<rt::SpritePtr>> artAhead_;  // last: waited for after stopArt_ is set
};

// A hidden stand-in under canvas for the popup that build(canvas) makes when it is first wanted;
// named apart from the popup, which is found by its own name once built. Nothing is built once
// the canvas has gone.
LazyPopup& AddLazyPopup(rt::GameObject& canvas, const std::string& name,
                        std::function<rt::Component*(rt::GameObject& canvas)> build);

// The popup in a slot, built first when the slot holds its stand-in (null for an empty slot).
ScreenPopup* BuiltPopup(const rt::Ref<ScreenPopup>& slot);

// The popup in a typed slot, built first by its stand-in `place` while the slot is empty (null
// when there is neither).
template <class T>
T* BuiltPopup(const rt::Ref<T>& slot, const rt::Ref<LazyPopup>& place) {
  if (!slot && place) place->Build();
  return slot.get();
}

}  // namespace boltfall
