#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the demonstration: a synthesised programme
# rendered through the full chain, with its response plot (arguments go to "osk-qx3 demo"), and a
# picture of the plug-in's window at 1x and 2x.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh --main
./tools/build.sh
./build/osk-qx3 demo "$@"
./build/osk-qx3 snapshot -o osk-qx3-demo/panel.png
./build/osk-qx3 snapshot -o osk-qx3-demo/panel@2x.png --scale 2
echo "osk-qx3-demo/panel.png and panel@2x.png: the plug-in's window"
