# Shared by play.sh and test.sh: installs what the build needs and configures a build folder.
# Sourced, not run.

BOLTFALL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Parallel build jobs; all cores unless BOLTFALL_JOBS says otherwise.
BOLTFALL_JOBS="${BOLTFALL_JOBS:-$(nproc)}"

BOLTFALL_PACKAGES=(
  g++ cmake ninja-build pkgconf
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libstb-dev
  libbox2d-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core libcairo2-dev
  clang libclang-rt-14-dev  # libFuzzer runs of test.sh
  xvfb xdotool xauth  # the real-window test: an X server of its own, clicked through
)

say() { printf '[boltfall] %s\n' "$*"; }
die() { printf '[boltfall] error: %s\n' "$*" >&2; exit 1; }

# Installs the Debian packages that are missing; does nothing when all are present.
install_missing_packages() {
  local missing=() pkg
  for pkg in "${BOLTFALL_PACKAGES[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]]; then
      missing+=("$pkg")
    fi
  done
  ((${#missing[@]} == 0)) && return 0

  local sudo=()
  if ((EUID != 0)); then
    command -v sudo >/dev/null || die "missing packages (${missing[*]}) and no sudo: install them as root"
    sudo=(sudo)
  fi
  say "installing ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# configure_build DIR [cmake options...]: configures DIR with Ninja (no-op when already set up alike).
configure_build() {
  local dir="$1"; shift
  cmake -S "$BOLTFALL_ROOT" -B "$dir" -G Ninja "$@"
}

# build_targets DIR [targets...]: builds the targets (all when none).
build_targets() {
  local dir="$1"; shift
  if (($#)); then
    cmake --build "$dir" -j "$BOLTFALL_JOBS" --target "$@"
  else
    cmake --build "$dir" -j "$BOLTFALL_JOBS"
  fi
}
