# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads compilers).
# OSK_WINDOWS_DEPS is the prefix of the Windows builds of the libraries JUCE links (tools/windows-deps.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OSK_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${OSK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OSK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${OSK_MINGW}-windres)
set(CMAKE_AR ${OSK_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${OSK_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT OSK_WINDOWS_DEPS)
  set(OSK_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build-windows-deps/prefix")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${OSK_MINGW} ${OSK_WINDOWS_DEPS})
# pkg-config describes the Windows libraries only: those built for it and MinGW's own zlib.
set(ENV{PKG_CONFIG_LIBDIR} "${OSK_WINDOWS_DEPS}/lib/pkgconfig:/usr/${OSK_MINGW}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread go inside every program and plug-in, so nothing but
# Windows' own DLLs is needed beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Programs built here run under Wine when the build itself needs to run them.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
