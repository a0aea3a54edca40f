#!/usr/bin/env bash
# Estimates what the NEON kernels gain on a 64-bit ARM processor from what this machine can count:
# the instructions the aarch64 build's processor executes per block (stereo, 44.1 kHz, every section
# on, 512 frames), with the per-sample forms and with the NEON kernels, in both plans, under qemu's
# user-mode emulation with the instruction-counting plug-in of bench/emulator. A count is no time:
# the real figure needs a board (build-arm64's osk_benchmarks, as its tarball's read-me says).
# Needs build/ (the plug-in) and build-arm64/ (tools/build-arm64.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

plugin=build/bench/libosk_qemu_instruction_count.so
benchmarks=build-arm64/bench/osk_benchmarks
for needed in "$plugin" "$benchmarks"; do
  [ -e "$needed" ] || { echo "count-arm64-instructions: $needed is missing (tools/build.sh, tools/build-arm64.sh)" >&2; exit 1; }
done
command -v qemu-aarch64 > /dev/null || { echo "count-arm64-instructions: qemu-aarch64 (qemu-user) not found" >&2; exit 1; }

count() { # realisation quality blocks
  qemu-aarch64 -L / -plugin "$plugin" "$benchmarks" \
    --benchmark_filter="^countedBlocks/$3/realisation:$1/channels:2/rate:44100/quality:$2/" 2>&1 > /dev/null \
    | sed -n 's/^instructions executed: //p'
}

printf '%-9s %-11s %18s %16s\n' plan realisation instructions/block instructions/frame
for quality in 0 1; do
  plan=$([ "$quality" -eq 0 ] && echo Standard || echo High)
  declare -A perBlock
  for realisation in 0 3; do
    name=$([ "$realisation" -eq 0 ] && echo "per sample" || echo NEON)
    blocks=$(( ($(count "$realisation" "$quality" 200) - $(count "$realisation" "$quality" 100)) / 100 ))
    perBlock[$realisation]=$blocks
    awk -v plan="$plan" -v name="$name" -v n="$blocks" 'BEGIN { printf "%-9s %-11s %18d %16.1f\n", plan, name, n, n / 512 }'
  done
  awk -v plan="$plan" -v a="${perBlock[0]}" -v b="${perBlock[3]}" 'BEGIN { printf "%-9s NEON executes %.2f times fewer instructions\n", plan, a / b }'
done
