// Drag events of a UI element: after a press on it moves past a small threshold, BeginDrag,
// then Drag on every move, then EndDrag on release. Positions are screen pixels.
#pragma once
#include <functional>

#include "runtime/core/component.h"
#include "runtime/core/math.h"

namespace rt {

struct PointerEvent {
  Vec2 pressPosition;  // where the press began
  Vec2 position;       // where the pointer is now
  Vec2 delta;          // moved since the previous event
};

class DragHandler : public Component {
 public:
  std::function<void(const PointerEvent&)> onBeginDrag;
  std::function<void(const PointerEvent&)> onDrag;
  std::function<void(const PointerEvent&)> onEndDrag;
};

}  // namespace rt
