# Who the program is, in one place for everything that presents it: the
# Debian package (cmake/Package.cmake), the Windows programs' version
# information (cmake/Win32Resources.cmake) and the Windows installer
# (cmake/PackageWindows.cmake).
set(TRIALDESK_PRODUCT_NAME "TrialDesk")
# The publisher: the version information's company, Apps & Features' publisher.
set(TRIALDESK_PUBLISHER "TrialDesk")
# The program's name as the Start menu and Apps & Features show it.
set(TRIALDESK_DISPLAY_NAME "TrialDesk 试用助手")
# The demo service's description in its version information.
set(TRIALDESK_DEMO_DISPLAY_NAME "TrialDesk 演示服务")
# The uninstaller's Start-menu entry, in the language of the two beside it.
set(TRIALDESK_UNINSTALL_DISPLAY_NAME "卸载 ${TRIALDESK_DISPLAY_NAME}")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE TRIALDESK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

# The PNG sizes of the icon in desktop/icons, rendered by scripts/render-icons;
# the Windows icon holds them all.
set(TRIALDESK_ICON_SIZES 16 32 48 64 128 256)

set(TRIALDESK_HOMEPAGE_URL "https://trialdesk.example.org/" CACHE STRING
    "The project's home page, named by the metainfo and the packages")
set(TRIALDESK_MAINTAINER "TrialDesk developers <developers@trialdesk.example.org>" CACHE STRING
    "Maintainer of the packages, their contact")

set(TRIALDESK_SUMMARY "collect free trials and apply for them automatically")
# The long description, wrapped as Debian's control files want it.
set(TRIALDESK_DESCRIPTION [[
TrialDesk is a desktop tool for members of a free-trial web service: sign
in, collect the trials of a listing into a list, look at a trial's details,
tick the wanted rows and let an automatic run apply for each of them.

The package also holds trialdesk-demo, a stand-in for the service on this
machine, which the program talks to when it is built with its default
service settings.]])
