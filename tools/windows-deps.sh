#!/usr/bin/env bash
# Cross-builds for 64-bit Windows the libraries Debian's JUCE links instead of its bundled copies:
# libpng, libjpeg-turbo and FLAC, and Google Benchmark for the processor's benchmark, from Debian's
# own source packages (fetched with a source list of
# this script's own: the system's apt settings are left alone; apt checks every file against the
# archive's signed index). zlib is Debian's own MinGW build. Static libraries only.
# usage: tools/windows-deps.sh [PREFIX]   (default build-windows-deps/prefix)
set -euo pipefail
cd "$(dirname "$0")/.."

work="$PWD/build-windows-deps"
prefix="${1:-$work/prefix}"
toolchain="$PWD/cmake/toolchains/x86_64-w64-mingw32.cmake"
if [ -f "$prefix/.complete" ]; then
  echo "windows-deps: $prefix is complete"
  exit 0
fi

apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$work/src"
cat > "$apt_dir/parts/debian-sources.sources" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -qq update
# The archive's current version of each: the exact one of the system's binaries may be gone.
(cd "$work/src" && rm -rf ./*/ && apt-get "${apt_options[@]}" -qq source libpng1.6 libjpeg-turbo flac benchmark > /dev/null)

build() { # name, source folder, CMake options...
  local name="$1" source="$2"
  shift 2
  cmake -S "$source" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DOSK_WINDOWS_DEPS="$prefix" \
    -DCMAKE_C_FLAGS="-fno-stack-protector" "$@" > /dev/null
  cmake --build "$work/build-$name" -j "$(nproc)" > /dev/null
  cmake --install "$work/build-$name" > /dev/null
  echo "windows-deps: $name built"
}

src() { find "$work/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

build libpng "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
build libjpeg "$(src libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
build flac "$(src flac)" -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
  -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DBUILD_CXXLIBS=OFF -DWITH_STACK_PROTECTOR=OFF

# Debian builds it from a release, not from git: its version is the source folder's.
benchmark="$(src benchmark)"
build benchmark "$benchmark" -DGIT_VERSION="${benchmark##*-}" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF -DBUILD_SHARED_LIBS=OFF

# JUCE includes libjpeg's internal header too, which the library's own install leaves out.
cp "$(src libjpeg-turbo)/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h inside a namespace of its own, after windows.h, and names that namespace's
# boolean: declare it there too (the same unsigned char as Windows' own).
sed -i 's/^#ifndef __RPCNDR_H__ .*$/#if 1 \/* JUCE: declared in its namespace too *\//' "$prefix/include/jconfig.h"
touch "$prefix/.complete"
echo "windows-deps: $prefix"
