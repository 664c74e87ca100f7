# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX threads variant, which
# std::thread and std::mutex need): scripts/windows.sh passes this file as the toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(lumaro_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${lumaro_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${lumaro_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${lumaro_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${lumaro_mingw})
# Compiled libraries come only from the MinGW root; header-only packages (utf8cpp) may be the
# build machine's own, and programs (wine, as the emulator of the tests) are the build
# machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Debian's header-only utf8cpp keeps its package file under the build machine's multiarch
# folder.
file(GLOB lumaro_utf8cpp_dir /usr/lib/*/cmake/utf8cpp /usr/share/cmake/utf8cpp)
if(lumaro_utf8cpp_dir)
  list(GET lumaro_utf8cpp_dir 0 utf8cpp_DIR)
endif()
find_program(lumaro_wine NAMES wine wine64)
if(lumaro_wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${lumaro_wine})
endif()
