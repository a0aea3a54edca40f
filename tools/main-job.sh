#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the processor over a generated signal.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh
./tools/build.sh
./build/osk-qx3-demo
