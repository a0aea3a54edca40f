#!/usr/bin/env bash
# With clang: builds the document readers' tests, the DSP tests, the processor's tests, the headless
# editor's tests and the artwork's (every bitmap drawn as the editor draws it) with AddressSanitizer
# and UndefinedBehaviorSanitizer (JUCE included) and runs them, then fuzzes the readers, and the
# plug-in wrappers through JUCE's hosting, for a bounded time each.
# Without clang the stage cannot run (tools/stages.sh: a failure under CI).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/stages.sh
need_commands sanitized-checks clang clang++

fuzz_seconds="${OSK_FUZZ_SECONDS:-30}"

CC=clang CXX=clang++ cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOSK_SANITIZE=ON -DOSK_BUILD_FUZZERS=ON -DOSK_BUILD_PLUGIN=ON -DOSK_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build-sanitized --target osk_patch_tests osk_dsp_tests osk_core_tests osk_editor_tests osk_artwork_tests osk_patch_fuzzer \
  -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
./build-sanitized/tests/patch/osk_patch_tests --gtest_brief=1
./build-sanitized/tests/dsp/osk_dsp_tests --gtest_brief=1
./build-sanitized/tests/core/osk_core_tests --gtest_brief=1
# The editor's tests give each test a home of its own; this one keeps the user's out of their way.
editor_home="$(mktemp -d)"
HOME="$editor_home" ./build-sanitized/tests/editor/osk_editor_tests --gtest_brief=1
rm -rf "$editor_home"
./build-sanitized/tests/resources/osk_artwork_tests build-sanitized/resources/artwork/images --gtest_brief=1

corpus=build-sanitized/fuzz-corpus
rm -rf "$corpus" build-sanitized/fuzz-artifacts
mkdir -p "$corpus" build-sanitized/fuzz-artifacts
cp tests/fixtures/*.xml tests/fixtures/*.bin "$corpus"/
./build-sanitized/tests/fuzz/osk_patch_fuzzer -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-sanitized/fuzz-artifacts/ -print_final_stats=1 "$corpus"

# The plug-in wrappers: this build's VST3 and LV2, loaded through JUCE's plug-in hosting, fuzzed with
# wrapper-format states for the same time. The fuzzer writes its seeds, the states the plug-ins
# save, into the corpus as it starts; a home of its own keeps installed plug-ins out of the search.
cmake --build build-sanitized --target osk_wrapper_state_fuzzer -j "$(nproc)"
wrapper_fuzzing=build-sanitized/wrapper-fuzzing
rm -rf "$wrapper_fuzzing"
mkdir -p "$wrapper_fuzzing/corpus" "$wrapper_fuzzing/artifacts" "$wrapper_fuzzing/home"
HOME="$PWD/$wrapper_fuzzing/home" OSK_WRAPPER_SEED_DIR="$wrapper_fuzzing/corpus" \
  LSAN_OPTIONS=suppressions=tests/fuzz/lilv-host-leaks.supp \
  ./build-sanitized/tests/fuzz/osk_wrapper_state_fuzzer -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$wrapper_fuzzing/artifacts/" -print_final_stats=1 "$wrapper_fuzzing/corpus"
