#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3, Standalone and osk-qx3.exe into build-windows/ (Release),
# with MinGW-w64 and the Windows libraries of tools/windows-deps.sh; JUCE's juceaide and the
# artwork generator, the manual and the VST3 preset files are the native build's (tools/build.sh runs
# first when build/ lacks them).
# The default targets include the zip: build-windows/OSK-QX3-<version>-windows-x64.zip.
# usage: tools/build-windows.sh [targets...]   (default: everything the zip and the Wine checks need)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/resources/osk_artwork ] || [ ! -f "build/docs/OSK-QX3 Manual.pdf" ] || [ ! -f build/vst3-presets/OSK-QX3.stamp ]; then
  ./tools/build.sh
fi
./tools/windows-deps.sh

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/x86_64-w64-mingw32.cmake" \
  -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 -DOSK_NATIVE_BUILD="$PWD/build" > /dev/null
cmake --build build-windows -j "$(nproc)" --target "${@:-all}"
