#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite twice: a normal build
# and one under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

install_missing_packages

# Line tables are enough for readable stack traces and compile far faster than full debug info;
# the sanitizer build is optimised less, as most of its cost is compiling, not running.
release_flags="-O2 -g1 -DNDEBUG"
sanitize_flags="-O1 -g1 -DNDEBUG"
# Every build here starts clean: a folder's sources compiled as one unit parse the headers once.
unity=-DBOLTFALL_UNITY=ON

# Says what starts next, with the CPU time (user, system) the run has used so far.
# (times runs in this shell, not a subshell, so that it sees the children's time.)
step() {
  local record
  record="$(mktemp)"
  times >"$record"
  say "$* [CPU so far: $(tail -n 1 "$record")]"
  rm -f "$record"
}

release_dir="${BOLTFALL_BUILD_DIR:-$BOLTFALL_ROOT/build-release}"
sanitize_dir="${BOLTFALL_SANITIZE_BUILD_DIR:-$BOLTFALL_ROOT/build-sanitize}"

run_ctest() {
  step "tests in $1"
  ctest --test-dir "$1" --output-on-failure --timeout 600 -j "$BOLTFALL_JOBS"
}

# Checks beyond the unit tests (level validator, fuzzers, ...) go here: each gets the build folder
# and must exit non-zero when it finds a fault.
run_extra_checks() {
  local dir="$1" mutations="$2"
  step "fuzz replays in $dir: corpus and $mutations damaged copies per reader"
  run_fuzz_replays "$dir" --mutations "$mutations"
}

# The readers of outside JSON, and their inputs: seeds and the shared parsing corpus (when present).
fuzz_targets=(record_fuzz level_fuzz remote_config_fuzz)
corpus_dir="$BOLTFALL_ROOT/../shared/corpus/json-test-suite"
fuzz_inputs() {
  case "$1" in
    record_fuzz) echo "$BOLTFALL_ROOT/fuzz/seeds/record" ;;
    level_fuzz) echo "$BOLTFALL_ROOT/data/levels" ;;
    remote_config_fuzz) echo "$BOLTFALL_ROOT/data/config" ;;
  esac
  if [[ -d "$corpus_dir" ]]; then echo "$corpus_dir"; fi
}
# run_fuzz_replays DIR [options...]: runs every fuzz program of DIR over its inputs.
run_fuzz_replays() {
  local dir="$1" target inputs; shift
  for target in "${fuzz_targets[@]}"; do
    mapfile -t inputs < <(fuzz_inputs "$target")
    "$dir/fuzz/$target" "$@" "${inputs[@]}"
  done
}

# The level validator over every shipped level: each recorded solution is the shortest, wins under
# the rules model and in the real game both waiting for the board and at a move every half
# second. The validator shares the levels out to one game process per job.
run_level_check() {
  local dir="$1" log
  log="$(mktemp)"
  step "level validator: every shipped level at both paces"
  find "$BOLTFALL_ROOT/data/levels" -name '*.json' | sort |
    xargs "$dir/level_solver" --check --jobs "$BOLTFALL_JOBS" --game "$dir/boltfall" >"$log" 2>&1 ||
    { grep -E -B3 'recorded solution:|^level_solver:|^[^ ].*(unsolvable|limit|within)' "$log" >&2; rm -f "$log"; die "level validator found a fault"; }
  rm -f "$log"
}

# A child process saving to the on-disk store, killed 1,000 times: the record read afterwards is
# always one whole save (about half a minute).
run_save_kill_soak() {
  step "save kill soak: 1,000 kills"
  BOLTFALL_SAVE_KILLS=1000 "$1/boltfall_tests" --gtest_filter='SaveKill.*'
}

# libFuzzer runs of FUZZ_SECONDS (20) each, in a clang build of the game's libraries.
run_libfuzzer() {
  if ! command -v clang++ >/dev/null; then
    say "no clang: libFuzzer runs skipped (the replays above cover the corpus)"
    return 0
  fi
  local fuzz_dir="${BOLTFALL_FUZZ_BUILD_DIR:-$BOLTFALL_ROOT/build-fuzz}" seconds="${FUZZ_SECONDS:-20}"
  step "libFuzzer build in $fuzz_dir"
  configure_build "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$sanitize_flags" \
    -DCMAKE_CXX_COMPILER=clang++ -DBOLTFALL_FUZZ=ON "$unity" \
    -DBOLTFALL_TESTS=OFF -DBOLTFALL_BENCH=OFF
  build_targets "$fuzz_dir" "${fuzz_targets[@]}"
  local scratch target inputs
  scratch="$(mktemp -d)"
  step "libFuzzer: ${seconds} s per reader"
  for target in "${fuzz_targets[@]}"; do
    # The first folder takes what the run finds; the inputs are only read.
    mkdir -p "$scratch/$target"
    mapfile -t inputs < <(fuzz_inputs "$target")
    "$fuzz_dir/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$fuzz_dir/$target-" "$scratch/$target" "${inputs[@]}" 2>"$scratch/$target.log" ||
      { tail -n 60 "$scratch/$target.log" >&2; die "$target found a fault (input saved in $fuzz_dir)"; }
    grep -E '^stat::number_of_executed_units' "$scratch/$target.log" | sed "s/^/[boltfall] $target /"
  done
  rm -rf "$scratch"
}

step "release build in $release_dir"
configure_build "$release_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$release_flags" \
  -DBOLTFALL_SANITIZE=OFF "$unity"
build_targets "$release_dir"
run_ctest "$release_dir"
run_extra_checks "$release_dir" 20000
run_level_check "$release_dir"
run_save_kill_soak "$release_dir"

# The sanitizer build makes only what it runs: the tests, the game they start and the fuzz
# programs (no benchmarks or level tools: they would only be slow, not checked). Optimised code
# keeps the sanitizers' checks and runs the physics replays several times faster than -O0.
step "sanitizer build in $sanitize_dir"
configure_build "$sanitize_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$sanitize_flags" \
  -DBOLTFALL_SANITIZE=ON -DBOLTFALL_BENCH=OFF "$unity"
build_targets "$sanitize_dir" boltfall_tests boltfall "${fuzz_targets[@]}"
run_ctest "$sanitize_dir"
run_extra_checks "$sanitize_dir" 5000
run_libfuzzer

step "all tests passed"
