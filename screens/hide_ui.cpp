/*
 * Switches a list of canvas groups between opacity 0 and 1; their objects stay active throughout.
 */
#include "screens/hide_ui.h"

#include "catalogue/game_config.h"

namespace boltfall {

void HideUI::ChangeCgs() {
  if (!GameConfig::Exists() || !GameConfig::Ins().isMkt) return;
  isCgOn = !isCgOn;
  cgValue = isCgOn ? 1 : 0;
  for (const rt::Ref<rt::CanvasGroup>& group : allCgs)
    if (group) group->alpha = float(cgValue);
}

}  // namespace boltfall
