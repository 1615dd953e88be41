// Starting SDL's video part for the front ends.
#pragma once
#include <string>

namespace platform {

// Starts SDL video (once per process; later calls only check). offscreen picks the "dummy" driver
// unless SDL_VIDEODRIVER names another, so screenshots work with no display. Throws
// std::runtime_error with SDL's reason when video cannot start.
void StartVideo(bool offscreen);

// Shows a modal error box with one OK button (no parent window). False when none could be shown
// (no display): the caller has printed the message anyway.
bool ShowErrorBox(const char* title, const std::string& message);

}  // namespace platform
