#!/usr/bin/env bash
# Cross-builds the Windows products (tools/build-windows.sh) and proves them, as the zip holds them
# (stripped), under Wine, on an Xvfb display of its own and in a throwaway Wine prefix made on that
# display:
#  - the Windows VST3, loaded by the VST3 probe built for Windows: its 22 parameters and their
#    texts, its state saved and restored, and the samples it plays against what the Linux VST3
#    plays for the same input, setting and blocks (the Linux probe records them first);
#  - the Windows editor opening at 800 x 450 in a window of its own, its pixels read off the screen
#    through GDI and compared with osk-qx3 snapshot (kept as build-windows/wine-editor.png);
#  - osk-qx3.exe render against the Linux osk-qx3 on the same file and setting;
#  - the preset library's Windows paths (drive letters, case, device names, a non-ASCII folder);
#  - the artwork as the Windows editor draws it, pixel for pixel the build's reference images;
#  - every product imports nothing but Windows' own DLLs, and the zip holds what a user needs.
# Without MinGW-w64 or Wine the stage cannot run (tools/stages.sh: a failure under CI).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/stages.sh
need_commands windows-checks x86_64-w64-mingw32-g++-posix wine wineserver xvfb-run unzip

./tools/build-windows.sh OskQx3_VST3 OskQx3_Standalone osk-qx3 osk_vst3_probe osk_windows_path_tests osk_windows_artwork_tests osk_windows_zip
cmake --build build --target osk_vst3_probe osk-qx3 > /dev/null

work="$(mktemp -d)"
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
trap 'wineserver -k 2> /dev/null || true; rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

vst3_bundle=build/OskQx3_artefacts/Release/VST3/OSK-QX3.vst3
# The products as the zip holds them (stripped).
zipped="$(echo build-windows/zip/OSK-QX3-*-windows-x64)"
windows_vst3="$zipped/OSK-QX3.vst3/Contents/x86_64-win/OSK-QX3.vst3"
setting=(--set inputVol=0.6 --set saturationOn=1 --set meqLowPeak=0.5 --set meqMidDip=0.4 --set eqpLowBoost=0.6
         --set eqpHighBoost=0.5 --set eqpHighAtten=0.3)

# Nothing but Windows' own DLLs beside the products (Wine brings a zlib1.dll of its own that would
# hide a missing one).
for product in "$windows_vst3" "$zipped/OSK-QX3.exe" "$zipped/osk-qx3.exe"; do
  foreign="$(x86_64-w64-mingw32-objdump -p "$product" | sed -n 's/^\s*DLL Name: //p' \
    | grep -viE '^(advapi32|gdi32|imm32|kernel32|oleaut32|shell32|shlwapi|user32|version|wininet|winmm|ws2_32|wsock32|comdlg32|dxgi|msvcrt|ole32|opengl32|d2d1|dwrite|uxtheme|crypt32|setupapi|winhttp|dwmapi|shcore|rpcrt4)\.dll$' || true)"
  if [ -n "$foreign" ]; then
    echo "windows-checks: $product needs DLLs Windows does not have: $foreign" >&2
    exit 1
  fi
done
echo "windows-checks: the products import Windows' own DLLs only"

# The zip a user installs from.
zip_listing="$(unzip -Z1 build-windows/OSK-QX3-*-windows-x64.zip)"
for entry in OSK-QX3.vst3/Contents/x86_64-win/OSK-QX3.vst3 "OSK-QX3.vst3/Contents/Resources/OSK-QX3 Manual.pdf" \
             OSK-QX3.exe osk-qx3.exe "OSK-QX3 Manual.pdf" README.txt "VST3 Presets/Tarvik/OSK-QX3/Kick Weight.vstpreset"; do
  grep -qF "/$entry" <<< "$zip_listing" || { echo "windows-checks: the zip lacks $entry" >&2; exit 1; }
done
echo "windows-checks: the zip holds the VST3 bundle, the programs, the manual, the VST3 presets and the read-me"

# What Linux plays, for the comparison.
OSK_VST3="$PWD/$vst3_bundle" OSK_PROBE_OUTPUT="$work/linux-vst3.f32" HOME="$work" \
  ./build/tests/windows/osk_vst3_probe --gtest_brief=1 > /dev/null
./build/osk-qx3 demo --out-dir "$work/demo" > /dev/null
./build/osk-qx3 render "$work/demo/input.wav" -o "$work/linux.wav" "${setting[@]}" --quiet

cat > "$work/under-wine.sh" <<WINE
set -euo pipefail
wineboot --init > /dev/null 2>&1
wineserver -w
OSK_VST3='$(windows_path "$PWD/$windows_vst3")' OSK_PROBE_REFERENCE='$(windows_path "$work/linux-vst3.f32")' \
  OSK_PROBE_SCREENSHOT='$(windows_path "$PWD/build-windows/wine-editor.png")' wine build-windows/tests/windows/osk_vst3_probe.exe --gtest_filter='Vst3Probe.*' --gtest_brief=1
wine build-windows/tests/windows/osk_windows_path_tests.exe --gtest_brief=1
wine build-windows/tests/windows/osk_windows_artwork_tests.exe '$(windows_path "$PWD/build-windows/resources/artwork/images")' --gtest_brief=1
wine "$zipped/osk-qx3.exe" render '$(windows_path "$work/demo/input.wav")' -o '$(windows_path "$work/windows.wav")' \
  ${setting[*]} --quiet
wineserver -w
WINE
timeout 600 xvfb-run -a bash "$work/under-wine.sh"

HOME="$work" XDG_CONFIG_HOME="$work/.config" ./build/osk-qx3 snapshot -o "$work/snapshot.png"
OSK_RENDER_A="$work/linux.wav" OSK_RENDER_B="$work/windows.wav" \
  OSK_SCREENSHOT=build-windows/wine-editor.png OSK_SNAPSHOT="$work/snapshot.png" \
  ./build/tests/windows/osk_vst3_probe --gtest_filter='Renders.*:Screenshots.*' --gtest_brief=1
echo "windows-checks: passed"
