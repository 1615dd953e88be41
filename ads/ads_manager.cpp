#include "ads/ads_manager.h"

#include "runtime/engine.h"

namespace boltfall {

void AdsManager::Awake() {
  if (Ins != nullptr && Ins.get() != this) {
    engine().Destroy(&gameObject());
    return;
  }
  Ins = this;
  engine().DontDestroyOnLoad(&gameObject());
}

}  // namespace boltfall
