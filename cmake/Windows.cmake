# The Windows build, cross-built on Debian with the toolchain file
# cmake/mingw-w64-x86_64.cmake (scripts/windows). In place of the libraries
# the Linux build uses, the system's own: code pages through
# MultiByteToWideChar and WideCharToMultiByte, requests through WinHTTP,
# sockets through Winsock, and a window of plain Win32 controls
# (shell/win32/) in place of the Qt one.
set(TRIALDESK_BUILD_SHELL OFF CACHE BOOL "Build the Qt window" FORCE)

# Windows 10 and later; the wide-character functions are called by name.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX)

# Test programs run under Wine, in a prefix of this build's own (made on the
# first run, in about ten seconds), with Wine's own messages off.
find_program(TRIALDESK_ENV env REQUIRED)
if(TRIALDESK_WINE64)
    set(TRIALDESK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${TRIALDESK_ENV} WINEPREFIX=${TRIALDESK_WINEPREFIX} WINEDEBUG=-all ${TRIALDESK_WINE64})
endif()

# Boost's headers (Beast and Asio, for the demo service) from the host's
# Boost, which is headers only for this use: through a folder of the
# build's own that holds nothing but a link named boost, so that no other
# header of the host's include folder can reach the Windows build.
set(TRIALDESK_BOOST_INCLUDE /usr/include/boost CACHE PATH "Boost's header folder, for the Windows build")
set(TRIALDESK_BOOST_LINK_DIR ${CMAKE_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${TRIALDESK_BOOST_LINK_DIR})
file(CREATE_LINK ${TRIALDESK_BOOST_INCLUDE} ${TRIALDESK_BOOST_LINK_DIR}/boost SYMBOLIC)
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE ${TRIALDESK_BOOST_LINK_DIR})
