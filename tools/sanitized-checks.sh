#!/usr/bin/env bash
# With clang: builds the document readers' tests and the DSP tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (JUCE included) and runs them, then fuzzes the readers for a bounded time.
# Without clang it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds="${OSK_FUZZ_SECONDS:-30}"

if ! command -v clang++ > /dev/null; then
  echo "sanitized-checks: clang++ not found, skipped"
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOSK_SANITIZE=ON -DOSK_BUILD_FUZZERS=ON -DOSK_BUILD_PLUGIN=OFF -DOSK_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build-sanitized --target osk_patch_tests osk_dsp_tests osk_patch_fuzzer -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
./build-sanitized/tests/osk_patch_tests --gtest_brief=1
./build-sanitized/tests/osk_dsp_tests --gtest_brief=1

corpus=build-sanitized/fuzz-corpus
rm -rf "$corpus" build-sanitized/fuzz-artifacts
mkdir -p "$corpus" build-sanitized/fuzz-artifacts
cp tests/fixtures/*.xml tests/fixtures/*.bin "$corpus"/
./build-sanitized/tests/fuzz/osk_patch_fuzzer -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-sanitized/fuzz-artifacts/ -print_final_stats=1 "$corpus"
