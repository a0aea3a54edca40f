#!/usr/bin/env bash
# Installs the Debian packages the build, tests and benchmarks need; installs nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config patch
  juce-modules-source juce-tools lv2-dev
  libflac-dev libogg-dev libvorbis-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
