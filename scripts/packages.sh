# Shared by ./quellor and ./run-tests: installs the Debian packages that are missing.
# Sourced, not run. Output goes to standard error so that standard output stays the program's.

# What building and running the program needs; dpkg-dev for the Debian package of the build
# (dpkg-shlibdeps gives the package's dependencies, dpkg-parsechangelog its time stamp).
QUELLOR_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config dpkg-dev
  qt6-base-dev qt6-base-dev-tools qt6-wayland
  libcli11-dev libpng-dev libhwy-dev
  fonts-liberation fonts-dejavu-core
)

# What the tests, benchmarks, fuzz replays and sanitizer builds need on top.
QUELLOR_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox xdotool x11-xkb-utils
  clang libclang-rt-14-dev
  locales desktop-file-utils hyperfine
  lintian appstream man-db
)

# What the page and the Node solver need (./quellor --web, scripts/build-web.sh); the browser for
# their tests. emscripten's optimiser needs node-acorn, which is only a Recommends; fonttools and
# woff2 cut the page's fonts down to the glyphs it shows, esbuild minifies its scripts and styles.
QUELLOR_WEB_PACKAGES=(
  cmake ninja-build dpkg-dev xz-utils emscripten node-acorn libcli11-dev libhwy-dev
  fonts-liberation fonts-dejavu-core fonttools woff2 esbuild
)
QUELLOR_WEB_TEST_PACKAGES=(chromium firefox-esr)

# The packages among the arguments that are not installed, from one dpkg-query call (a call
# takes about 10 ms, and ./quellor makes it on every start where dpkg's database changed). A name
# may carry its architecture ("libpng-dev:arm64"); a bare name means the machine's own (that of
# dpkg itself, asked in the same call) or "all".
quellor_missing_packages() {
  local line name arch state native= package
  local -a lines fields
  local -A installed=()
  mapfile -t lines < <(dpkg-query -W -f='${binary:Package} ${Architecture} ${db:Status-Status}\n' \
    dpkg "$@" 2>/dev/null || true)
  for line in "${lines[@]}"; do
    read -ra fields <<<"$line"
    [ "${fields[0]}" = dpkg ] && native=${fields[1]}
  done
  for line in "${lines[@]}"; do
    read -r name arch state <<<"$line"
    [ "$state" = installed ] || continue
    name=${name%%:*}
    installed[$name:$arch]=1
    if [ "$arch" = all ] || [ "$arch" = "$native" ]; then installed[$name]=1; fi
  done
  for package in "$@"; do
    [ -n "${installed[$package]:-}" ] || printf '%s\n' "$package"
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

# quellor_ensure_packages_once STAMP PACKAGE...: as quellor_ensure_packages, but without even the
# dpkg-query call while STAMP records the same packages and dpkg's database has not changed
# since (an install or removal rewrites /var/lib/dpkg/status). Only bash builtins on that path.
quellor_ensure_packages_once() {
  local stamp=$1 recorded=
  shift
  if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ]; then
    read -r recorded <"$stamp" || true
    [ "$recorded" = "$*" ] && return 0
  fi
  quellor_ensure_packages "$@" || return
  if [ -d "${stamp%/*}" ]; then printf '%s\n' "$*" >"$stamp"; fi
}

# The arm64 cross build of the headless solver and qemu to run it (tests/cross/check-arm64).
QUELLOR_ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user
  libpng-dev:arm64 zlib1g-dev:arm64 libhwy-dev:arm64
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
