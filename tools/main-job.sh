#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the demonstration: a synthesised programme
# rendered through the full chain, with its response plot (arguments go to "osk-qx3 demo").
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh
./tools/build.sh
./build/osk-qx3 demo "$@"
