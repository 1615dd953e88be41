/*
 * Switches the panel between its two captions, showing one and hiding the other, and skips any
 * object that is not set.
 */
#include "puzzle/popup_tutorial.h"

namespace boltfall {

void PopupTutorial::tutPullUp() {
  if (textPullUp) textPullUp->SetActive(true);
  if (textPullDown) textPullDown->SetActive(false);
}

void PopupTutorial::tutPullDown() {
  if (textPullUp) textPullUp->SetActive(false);
  if (textPullDown) textPullDown->SetActive(true);
}

void PopupTutorial::Close() {
  if (popupGO) popupGO->SetActive(false);
}

}  // namespace boltfall
