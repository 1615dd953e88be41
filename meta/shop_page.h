// One page of a shop strip: a holder of card slots, switched on and off by the shop.
#pragma once
#include "runtime/core/component.h"

namespace boltfall {

class ShopPage : public rt::Component {};

}  // namespace boltfall
