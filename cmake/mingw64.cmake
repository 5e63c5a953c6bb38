# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (package mingw-w64). The posix-thread
# compilers give std::thread and std::mutex, which the program's worker threads use.
# scripts/package-windows.sh builds Qt with this file; the program is then built with the
# qt.toolchain.cmake of that Qt, which loads this file in turn.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTROVA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTROVA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTROVA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTROVA_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW tree (and from the prefixes a Qt toolchain file adds),
# programs that run during the build from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KESTROVA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the Windows test programs through Wine.
find_program(KESTROVA_WINE NAMES wine wine64)
if(KESTROVA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTROVA_WINE})
endif()
