#!/usr/bin/env bash
# With clang: builds the editor's two-thread stress test with ThreadSanitizer (JUCE included, so its
# atomics and locks are seen) and runs it; any data race fails the run. Only the targets that test
# threads are built here. Without clang the stage cannot run (tools/stages.sh: a failure under CI).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/stages.sh
need_commands thread-checks clang clang++

CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOSK_SANITIZE_THREAD=ON -DOSK_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build-tsan --target osk_editor_stress_tests -j "$(nproc)"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ./build-tsan/tests/editor/osk_editor_stress_tests --gtest_brief=1
