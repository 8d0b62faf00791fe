# How the program presents itself once installed on Linux: its id on the
# desktop, and the Debian package that scripts/package makes with CPack
# from a Release build. desktop/ holds the files that the install lays
# down; the name, home page and descriptions are in cmake/Identity.cmake.

# Names the desktop entry, the icon and the metainfo, and is the desktop file
# name that the window announces (so docks match the window to its entry).
# All lower case, as the AppStream validator prefers.
set(TRIALDESK_APP_ID "org.trialdesk.trialdesk")

set(TRIALDESK_SCREENSHOT_URL "${TRIALDESK_HOMEPAGE_URL}screenshot.png" CACHE STRING
    "Where software centres fetch the window's screenshot: desktop/screenshot.png, published")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trialdesk)
set(CPACK_PACKAGE_CONTACT "${TRIALDESK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TRIALDESK_SUMMARY}")
# The long description, wrapped as Debian's control files want it.
set(CPACK_PACKAGE_DESCRIPTION "${TRIALDESK_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TRIALDESK_HOMEPAGE_URL}")
# Libraries from dpkg-shlibdeps; the font is loaded by name, so no library
# names it: the window's form is laid out for Noto Sans Mono CJK. Qt's
# translations are files it loads, too: its dialogs in the window's language.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
# Trial pages and the publisher's home page open in the browser through
# xdg-open where the desktop offers no other way.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
