/*
 * Turns SIGTERM and SIGINT into a flag for polling; nothing here clears it.
 */
#include "platform/sdl/quit_signals.h"

#include <signal.h>

namespace platform {

namespace {

// A type the handler may write while normal code is interrupted.
volatile sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

}  // namespace

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignalled() { return quitSignal != 0; }

}  // namespace platform
