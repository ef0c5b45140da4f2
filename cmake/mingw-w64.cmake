# Cross-building the Windows console program with Debian's mingw-w64 (the
# POSIX threads flavour of g++-mingw-w64-x86-64): 64-bit Windows, every
# executable linked statically so that it needs no MinGW DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CASCADIX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CASCADIX_MINGW_TRIPLET}-gcc-win32)  # GoogleTest's project enables C
set(CMAKE_CXX_COMPILER ${CASCADIX_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${CASCADIX_MINGW_TRIPLET}-windres)

# Libraries, headers and CMake packages from the mingw tree only, never the
# host's; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${CASCADIX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks in the mingw tree only, or it finds the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${CASCADIX_MINGW_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")
