# Cross-builds the Windows programs on Debian with MinGW-w64 (package
# g++-mingw-w64-x86-64-posix). The posix flavour of the compilers has the
# winpthreads thread model, so std::thread, std::jthread, std::mutex and
# std::condition_variable work; the win32 flavour has none of them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRIALDESK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIALDESK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIALDESK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIALDESK_MINGW_PREFIX}-windres)

# Headers and libraries of the target only from MinGW's own tree; programs
# (cmake's helpers, the Wine loader) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TRIALDESK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in, so that the programs run
# without DLLs of the compiler's beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine's 64-bit loader (package wine64). CTest runs
# them through it, and gtest_discover_tests lists their tests through it.
find_program(TRIALDESK_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TRIALDESK_WINE64 NAMES wine64)
if(TRIALDESK_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TRIALDESK_WINE64})
endif()
