// SIGTERM and SIGINT as a request to quit: the frame loops stop at the next frame and quit as the
// player closing the game does, so the record is saved.
#pragma once

namespace platform {

// Installs the handlers (once per process).
void InstallQuitSignals();
// True once SIGTERM or SIGINT has arrived.
bool QuitSignalled();

}  // namespace platform
