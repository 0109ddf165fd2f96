# Shared by ./quellor and ./run-tests: installs the Debian packages that are missing.
# Sourced, not run. Output goes to standard error so that standard output stays the program's.

# What building and running the program needs.
QUELLOR_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  libcli11-dev libpng-dev libhwy-dev
  fonts-liberation fonts-dejavu-core
)

# What the tests, benchmarks, fuzz replays and sanitizer builds need on top.
QUELLOR_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox
  clang libclang-rt-14-dev
  locales desktop-file-utils hyperfine
)

# What the page and the Node solver need (./quellor --web, scripts/build-web.sh); the browser for
# their tests. emscripten's optimiser needs node-acorn, which is only a Recommends.
QUELLOR_WEB_PACKAGES=(
  cmake ninja-build dpkg-dev xz-utils emscripten node-acorn libcli11-dev libhwy-dev
  fonts-liberation fonts-dejavu-core
)
QUELLOR_WEB_TEST_PACKAGES=(chromium)

quellor_missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed \
      || printf '%s\n' "$package"
  done
}

quellor_ensure_packages() {
  local missing
  mapfile -t missing < <(quellor_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "quellor: missing Debian packages: ${missing[*]} (run as root, or install them)" >&2
    return 1
  fi
  echo "quellor: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# The arm64 cross build of the headless solver and qemu to run it (tests/cross/check-arm64).
QUELLOR_ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user
  libpng-dev:arm64 zlib1g-dev:arm64
)

# Adds the arm64 architecture where needed and installs the cross packages; false where that
# cannot be done here (not root, or no arm64 packages in the archive).
quellor_ensure_arm64_packages() {
  local missing
  mapfile -t missing < <(quellor_missing_packages "${QUELLOR_ARM64_PACKAGES[@]}")
  [ "${#missing[@]}" -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || return 1
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    dpkg --add-architecture arm64 || return 1
  fi
  echo "quellor: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2 || return 1
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}
