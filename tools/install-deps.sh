#!/usr/bin/env bash
# Installs the Debian packages a job needs; installs nothing when all are present.
#   tools/install-deps.sh --main   what tools/main-job.sh needs: the build (tests and benchmarks
#                                  included, as tools/build.sh builds every target) and the manual
#   tools/install-deps.sh          what tools/test.sh needs besides: the hosts, the install and
#                                  package checks, clang for the sanitizers, Windows and aarch64
# Another package manager holding the lock (a fresh machine often runs its own updates at boot) is
# waited for, up to 15 minutes, instead of failing at once.
set -euo pipefail

main_packages=(
  build-essential cmake ninja-build pkg-config patch
  juce-modules-source juce-tools lv2-dev
  libflac-dev libogg-dev libvorbis-dev
  libgtest-dev googletest libbenchmark-dev
  fonts-roboto-unhinted
  # The window test is built with the rest: Xlib with XTest.
  libx11-dev libxtst-dev
  # The manual and the manual pages.
  pandoc weasyprint
)

test_packages=(
  clang libclang-rt-14-dev
  locales
  # The window test's virtual X display.
  xvfb
  # The real-host test: the hosts themselves, a window manager, and JACK with its dummy driver for jalv.
  jalv ardour openbox jackd2
  # The install and package checks: lilv's lv2info, the desktop entry's validator, man, dpkg's tools
  # and lintian; pdftoppm to look at pages.
  man-db lilv-utils desktop-file-utils dpkg-dev lintian poppler-utils
  # LV2's validator (lv2_validate, from lv2-dev, runs sordi's sord_validate) and lv2file, an offline LV2 host.
  sordi lv2file
  # The Windows build and its checks: MinGW-w64 (POSIX threads), its zlib, Wine, and unzip.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 unzip
  # The aarch64 cross build and its checks (tools/build-arm64.sh, tools/arm64-checks.sh): the cross
  # compiler, user-mode emulation, and the arm64 libraries JUCE's modules, the tests and the
  # benchmarks link, beside the amd64 ones (multiarch). Not libcurl4-openssl-dev:arm64: it would
  # remove juce-modules-source, and the build does not use curl.
  g++-aarch64-linux-gnu qemu-user-static qemu-user
  libc6:arm64 libstdc++6:arm64 libasound2-dev:arm64 libfreetype-dev:arm64 libfontconfig1-dev:arm64
  libx11-dev:arm64 libxext-dev:arm64 libxinerama-dev:arm64 libxrandr-dev:arm64 libxcursor-dev:arm64
  libxtst-dev:arm64 libpng-dev:arm64 libjpeg-dev:arm64 libflac-dev:arm64 libvorbis-dev:arm64
  libogg-dev:arm64 zlib1g-dev:arm64 lv2-dev:arm64 libgtest-dev:arm64 libbenchmark-dev:arm64
)

case "${1:-}" in
  --main) packages=("${main_packages[@]}"); job=main ;;
  "") packages=("${main_packages[@]}" "${test_packages[@]}"); job=test ;;
  *) echo "usage: tools/install-deps.sh [--main]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# The arm64 packages come from the same archive once dpkg knows the architecture.
new_architecture=0
if [ "$job" = test ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "install-deps: adding the arm64 architecture (multiarch)"
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
  new_architecture=1
fi

if [ ${#missing[@]} -eq 0 ] && [ "$new_architecture" -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  wait_for_lock=(-o DPkg::Lock::Timeout=900)
  # apt-get update takes the lists' lock, which the timeout above does not cover in every apt.
  for attempt in $(seq 90); do
    "${sudo_cmd[@]}" apt-get "${wait_for_lock[@]}" update -qq && break
    [ "$attempt" -lt 90 ] || { echo "install-deps: apt-get update kept failing" >&2; exit 1; }
    echo "install-deps: apt-get update failed (another package manager at work?), trying again in 10 s"
    sleep 10
  done
  "${sudo_cmd[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so the tests can show numbers read the same in a host that runs in one.
if [ "$job" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating the de_DE.UTF-8 locale"
  echo "de_DE.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen > /dev/null
  "${sudo_cmd[@]}" locale-gen > /dev/null
fi
