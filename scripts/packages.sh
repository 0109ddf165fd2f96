# Shared by ./quellor and ./run-tests: installs the Debian packages that are missing.
# Sourced, not run. Output goes to standard error so that standard output stays the program's.

# What building and running the program needs.
QUELLOR_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-wayland
  libcli11-dev libpng-dev libhwy-dev
  fonts-liberation fonts-dejavu-core
)

# What the tests, benchmarks, fuzz replays and sanitizer builds need on top.
QUELLOR_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox
  clang libclang-rt-14-dev
  locales desktop-file-utils hyperfine
  dpkg-dev lintian appstream man-db
)

# The packages among the arguments that are not installed, from one dpkg-query call (a call
# takes about 10 ms, and ./quellor makes it on every start).
quellor_missing_packages() {
  local name state package
  local -A installed=()
  while read -r name state; do
    [ "$state" = installed ] && installed[${name%%:*}]=1
  done < <(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' "$@" 2>/dev/null || true)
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
