#!/usr/bin/env bash
# Cross-builds for 64-bit ARM Linux (aarch64) into build-arm64/ (Release) with Debian's cross
# compiler and the arm64 libraries of a multiarch install; what the build runs for the target runs
# under qemu-aarch64 (cmake/toolchains/aarch64-linux-gnu.cmake). The vector kernels are x86's only:
# this build runs the chain's per-sample forms.
# usage: tools/build-arm64.sh [targets...]   (default: osk-qx3, the VST3 and LV2, the DSP, core and patch tests)
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in aarch64-linux-gnu-g++ qemu-aarch64-static; do
  command -v "$tool" > /dev/null || { echo "build-arm64: $tool not found (g++-aarch64-linux-gnu, qemu-user-static)" >&2; exit 1; }
done
[ -e /lib/ld-linux-aarch64.so.1 ] || { echo "build-arm64: no arm64 C library (dpkg --add-architecture arm64; libc6:arm64)" >&2; exit 1; }

cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/aarch64-linux-gnu.cmake" \
  -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 -DOSK_BUILD_BENCHMARKS=OFF > /dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(osk-qx3 OskQx3_VST3 OskQx3_LV2 osk_dsp_tests osk_core_tests osk_patch_tests)
cmake --build build-arm64 -j "$(nproc)" --target "${targets[@]}"
