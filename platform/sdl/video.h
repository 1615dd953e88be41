// Starting SDL's video part for the front ends.
#pragma once

namespace platform {

// Starts SDL video (once per process; later calls only check). offscreen picks the "dummy" driver
// unless SDL_VIDEODRIVER names another, so screenshots work with no display. Throws
// std::runtime_error with SDL's reason when video cannot start.
void StartVideo(bool offscreen);

}  // namespace platform
