#!/usr/bin/env bash
# Cross-builds for 64-bit ARM Linux (aarch64) into build-arm64/ (Release) with Debian's cross
# compiler and the arm64 libraries of a multiarch install (tools/install-deps.sh installs both).
# JUCE's juceaide, the artwork generator, the manual and the VST3 preset files are the native
# build's (tools/build.sh runs first when build/ lacks them); what the build runs for the target
# (JUCE's LV2 description writer) runs under qemu-aarch64 (cmake/toolchains/aarch64-linux-gnu.cmake).
# The default targets: the VST3, LV2, Standalone, osk-qx3, the benchmark, the test programs the arm64
# checks run, and the tarball build-arm64/osk-qx3-<version>-linux-aarch64.tar.gz. The Debian package:
#   cpack --config build-arm64/CPackConfig.cmake -B build-arm64   (osk-qx3_<version>_arm64.deb)
# usage: tools/build-arm64.sh [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in aarch64-linux-gnu-g++ qemu-aarch64-static; do
  command -v "$tool" > /dev/null || { echo "build-arm64: $tool not found: run tools/install-deps.sh" >&2; exit 1; }
done
[ -e /lib/ld-linux-aarch64.so.1 ] || { echo "build-arm64: no arm64 C library (multiarch): run tools/install-deps.sh" >&2; exit 1; }

if [ ! -x build/resources/osk_artwork ] || [ ! -f "build/docs/OSK-QX3 Manual.pdf" ] || [ ! -f build/vst3-presets/OSK-QX3.stamp ]; then
  ./tools/build.sh
fi

cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/aarch64-linux-gnu.cmake" \
  -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 -DOSK_NATIVE_BUILD="$PWD/build" -DOSK_BUILD_BENCHMARKS=ON > /dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(OskQx3_VST3 OskQx3_LV2 OskQx3_Standalone osk-qx3 osk_benchmarks osk_icons osk_docs
  osk_dsp_tests osk_core_tests osk_patch_tests osk_lv2_inprocess_host_tests osk_artwork_tests osk_linux_tarball)
cmake --build build-arm64 -j "$(nproc)" --target "${targets[@]}"
