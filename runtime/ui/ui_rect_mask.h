// Clips every graphic below this element to its rectangle (its screen bounding box), e.g. for
// scrolling lists.
#pragma once
#include "runtime/core/component.h"

namespace rt {

class RectMask : public Component {};

}  // namespace rt
