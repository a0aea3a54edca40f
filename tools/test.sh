#!/usr/bin/env bash
# Installs what is missing, builds everything (Release) and runs every test; then, with clang, the
# sanitizer build of the readers', DSP, processor, headless editor and artwork tests and a bounded
# fuzzing run, and the ThreadSanitizer build of the editor's two-thread stress test; then the
# Windows build, checked under Wine; then the aarch64 build, checked under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh
./tools/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
./tools/sanitized-checks.sh
./tools/thread-checks.sh
./tools/windows-checks.sh
./tools/arm64-checks.sh
