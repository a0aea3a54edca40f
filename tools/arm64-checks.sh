#!/usr/bin/env bash
# The aarch64 cross build, proven under user-mode emulation: the DSP, core and patch tests, the
# in-process LV2 host test and the artwork test (the editor's drawing against the build's reference
# images, pixel for pixel) run under qemu-aarch64; osk-qx3 renders the demonstration as the native
# build does (within 1e-6, a table of settings in both plans); the bundles need no X11 to load;
# the arm64 Debian package builds, passes lintian without errors and installs. Needs the native
# build (tools/build.sh) for its tools and its osk-qx3. Without the cross compiler, qemu or the arm64
# C library the stage cannot run (tools/stages.sh: a failure under CI).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/stages.sh
need_commands arm64-checks aarch64-linux-gnu-g++ qemu-aarch64-static lintian
[ -e /lib/ld-linux-aarch64.so.1 ] || skip_stage arm64-checks "no arm64 C library (multiarch)"

./tools/build-arm64.sh
emulator=(qemu-aarch64-static -L /)
logs=build-arm64/checks
mkdir -p "$logs"

# The test programs, two at a time (each runs on one emulated core).
failed=0
run_tests() {
  local program=$1
  if "${emulator[@]}" "$@" > "$logs/$(basename "$program").log" 2>&1; then
    echo "arm64-checks: $(basename "$program"): $(grep -E '^\[  PASSED  \]' "$logs/$(basename "$program").log")"
  else
    echo "arm64-checks: $(basename "$program") FAILED under qemu:" >&2
    grep -E '^\[  FAILED  \]|Failure' -A4 "$logs/$(basename "$program").log" >&2 || tail -20 "$logs/$(basename "$program").log" >&2
    return 1
  fi
}
pids=()
for program in tests/dsp/osk_dsp_tests tests/core/osk_core_tests; do
  run_tests "build-arm64/$program" & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
pids=()
for program in tests/patch/osk_patch_tests tests/host/osk_lv2_inprocess_host_tests; do
  HOME="$PWD/build-arm64/tests/host/host-test-home" run_tests "build-arm64/$program" & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
run_tests build-arm64/tests/resources/osk_artwork_tests build-arm64/resources/artwork/images || failed=1
[ "$failed" -eq 0 ] || exit 1

# The render against the native build's, run by the native command-line tests.
OSK_AARCH64_CLI="$PWD/build-arm64/osk-qx3" OSK_AARCH64_EMULATOR="${emulator[*]}" \
  ./build/tests/cli/osk_cli_tests --gtest_filter='CrossBuild.*' > "$logs/render.log" 2>&1 \
  || { cat "$logs/render.log" >&2; exit 1; }
if grep -q 'SKIPPED' "$logs/render.log"; then
  cat "$logs/render.log" >&2
  echo "arm64-checks: the render comparison was skipped" >&2
  exit 1
fi
grep 'largest difference' "$logs/render.log"

# The NEON file's symbols, the dynamic sections, and the package.
ctest --test-dir build-arm64 --output-on-failure -R '^(VectorKernels\.OnlyTheirTablesAreVisible|Bundles\.NeedNoX11ToLoad|Package\.BuildsCleanAndInstalls|Package\.PurgeLeavesNothing)$'
echo "arm64-checks: build-arm64/tests/install/package-root/osk-qx3_*_arm64.deb and build-arm64/osk-qx3-*-linux-aarch64.tar.gz"
