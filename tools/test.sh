#!/usr/bin/env bash
# Installs what is missing, builds everything (Release) and runs every test; then, with clang, the
# sanitizer build of the readers', DSP, processor, headless editor and artwork tests and a bounded
# fuzzing run, and the ThreadSanitizer build of the editor's two-thread stress test; then the
# Windows build, checked under Wine; then the aarch64 build, checked under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh
./tools/build.sh
ardour_export_test="ExportRunsHighWhenTheMenuAsksForOfflineRenders"
ctest --test-dir build --output-on-failure -j "$(nproc)" -E "$ardour_export_test"
# Ardour 7.3 now and then aborts in its own export teardown (a double free in ~PortExportChannel or in
# its loudness analyser, no frame of the plug-in on the stack): the export test gets three tries.
ctest --test-dir build --output-on-failure -R "$ardour_export_test" --repeat until-pass:3
./tools/sanitized-checks.sh
./tools/thread-checks.sh
./tools/windows-checks.sh
./tools/arm64-checks.sh
