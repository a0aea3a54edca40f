#!/usr/bin/env bash
# With clang: builds the editor's two-thread stress test with ThreadSanitizer (JUCE included, so its
# atomics and locks are seen) and runs it; any data race fails the run. Only the targets that test
# threads are built here. Without clang it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ > /dev/null; then
  echo "thread-checks: clang++ not found, skipped"
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOSK_SANITIZE_THREAD=ON -DOSK_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build-tsan --target osk_editor_stress_tests -j "$(nproc)"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ./build-tsan/tests/editor/osk_editor_stress_tests --gtest_brief=1
