# Cross-building for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries of a
# multiarch install (dpkg --add-architecture arm64). The programs the build runs for its target
# (JUCE's LV2 description writer, the artwork generator, the tests) run under qemu-aarch64 on the
# multiarch root: the cross compiler's own copy of the C library (/usr/aarch64-linux-gnu) hangs
# there at the first thread a program starts (qemu 7.2, glibc 2.36-8cross1), the multiarch one
# (/lib/aarch64-linux-gnu) does not.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static -L /)
