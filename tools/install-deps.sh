#!/usr/bin/env bash
# Installs the Debian packages the build, tests and benchmarks need; installs nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config patch
  juce-modules-source juce-tools lv2-dev
  libflac-dev libogg-dev libvorbis-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-roboto-unhinted
  locales
  # The window test: a virtual X display, and Xlib with XTest for real pointer events and screen reads.
  xvfb libx11-dev libxtst-dev
  # The real-host test: the hosts themselves, a window manager, and JACK with its dummy driver for jalv.
  jalv ardour openbox jackd2
  # The manual and the manual pages (pandoc, weasyprint); the install and package checks: lilv's
  # lv2info, the desktop entry's validator, man, dpkg's tools and lintian; pdftoppm to look at pages.
  pandoc weasyprint man-db lilv-utils desktop-file-utils dpkg-dev lintian poppler-utils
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
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "install-deps: adding the arm64 architecture (multiarch)"
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
  new_architecture=1
fi

if [ ${#missing[@]} -eq 0 ] && [ "$new_architecture" -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so the tests can show numbers read the same in a host that runs in one.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating the de_DE.UTF-8 locale"
  echo "de_DE.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen > /dev/null
  "${sudo_cmd[@]}" locale-gen > /dev/null
fi
