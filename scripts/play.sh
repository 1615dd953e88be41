#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game
# (bash scripts/play.sh --help lists them).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages
build_dir="${BOLTFALL_BUILD_DIR:-$BOLTFALL_ROOT/build-release}"
configure_build "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
build_targets "$build_dir" boltfall
game="$build_dir/boltfall"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && " $* " != *" --headless "* ]]; then
  shot="$BOLTFALL_ROOT/boltfall-screenshot.png"
  say "no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless instead: $game --headless --frames 300 --screenshot $shot $*"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    exec "$game" --headless --frames 300 --screenshot "$shot" "$@"
fi
exec "$game" "$@"
