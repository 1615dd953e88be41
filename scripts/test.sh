#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite twice: a normal build
# and one under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

install_missing_packages

release_dir="${BOLTFALL_BUILD_DIR:-$BOLTFALL_ROOT/build-release}"
sanitize_dir="${BOLTFALL_SANITIZE_BUILD_DIR:-$BOLTFALL_ROOT/build-sanitize}"

run_ctest() {
  ctest --test-dir "$1" --output-on-failure --timeout 600 -j "$BOLTFALL_JOBS"
}

# Checks beyond the unit tests (level validator, fuzzers, ...) go here: each gets the build folder
# and must exit non-zero when it finds a fault.
run_extra_checks() {
  local dir="$1"
  say "extra checks in $dir: none yet"
}

say "release build in $release_dir"
configure_build "$release_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOLTFALL_SANITIZE=OFF
build_targets "$release_dir"
run_ctest "$release_dir"
run_extra_checks "$release_dir"

# Benchmarks are left out of the sanitizer build: they would only be slow, not checked.
say "sanitizer build in $sanitize_dir"
configure_build "$sanitize_dir" -DCMAKE_BUILD_TYPE=Debug -DBOLTFALL_SANITIZE=ON -DBOLTFALL_BENCH=OFF
build_targets "$sanitize_dir"
run_ctest "$sanitize_dir"
run_extra_checks "$sanitize_dir"

say "all tests passed"
