# The Windows installer and portable zip, made on Debian by
# scripts/package --windows with CPack from a Release cross-build:
#   TrialDesk-<version>-win64.exe  an NSIS installer (makensis from Debian's
#                                  nsis): the programs under Program Files,
#                                  Start-menu entries, an Apps & Features
#                                  entry and an uninstaller; its pages show
#                                  the licence and offer to start the program
#                                  at the end; /S for silence
#   TrialDesk-<version>-win64.zip  the same programs with README.txt
# Both hold LICENSE.txt beside the programs, as the licence asks of copies.
# Name, publisher, version and descriptions come from cmake/Identity.cmake.
# Included after the programs' targets exist.

set(programs)
foreach(program trialdesk trialdesk-demo)
    if(TARGET ${program})
        list(APPEND programs ${program})
    endif()
endforeach()
install(TARGETS ${programs} RUNTIME DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/desktop/windows/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
# LICENSE as a Windows text file, which the installer's licence page shows
# too: CR LF line ends, as NSIS wants of a text licence, and a UTF-8
# byte-order mark, without which makensis reads the text in the build
# machine's code page.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
string(ASCII 239 187 191 utf8_bom)
file(WRITE ${PROJECT_BINARY_DIR}/LICENSE.txt "${utf8_bom}${licence}")
install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR NSIS64 ZIP)
set(CPACK_PACKAGE_NAME "${TRIALDESK_PRODUCT_NAME}")
set(CPACK_PACKAGE_VENDOR "${TRIALDESK_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "${TRIALDESK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TRIALDESK_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${TRIALDESK_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME "${TRIALDESK_PRODUCT_NAME}-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${TRIALDESK_PRODUCT_NAME}")
# The installer keeps its own settings (the folder, the Start-menu folder)
# under Software\<publisher>\<this key> and names its Apps & Features entry
# by it. Not "TrialDesk": Software\TrialDesk\TrialDesk holds the user's
# remembered choices, which the uninstaller would delete with its key.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${TRIALDESK_PRODUCT_NAME} Installation")

# A 64-bit Unicode installer (the target's Unicode is NSIS's "Unicode
# true"): Unicode for the Chinese names of the Start-menu entries and Apps &
# Features, as makensis reads CPack's script as UTF-8 (it starts with a BOM)
# but writes an ANSI installer unless told otherwise; 64-bit like the
# programs it installs, so that Wine's 64-bit loader alone runs it too.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_PACKAGE_NAME "${TRIALDESK_DISPLAY_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${TRIALDESK_DISPLAY_NAME}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_MUI_ICON "${TRIALDESK_ICON_FILE}")
set(CPACK_NSIS_MUI_UNIICON "${TRIALDESK_ICON_FILE}")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_URL_INFO_ABOUT "${TRIALDESK_HOMEPAGE_URL}")
set(CPACK_NSIS_HELP_LINK "${TRIALDESK_HOMEPAGE_URL}")
set(CPACK_NSIS_CONTACT "${TRIALDESK_MAINTAINER}")

set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)

# Start-menu entries with the programs' own icons: the program under its
# display name, the demo service on the port the program expects. Paths
# with four backslashes: CPack reads them twice before NSIS does.
set(CPACK_PACKAGE_EXECUTABLES "")
set(CPACK_NSIS_CREATE_ICONS_EXTRA "")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "")
if(TARGET trialdesk)
    set(CPACK_PACKAGE_EXECUTABLES trialdesk "${TRIALDESK_DISPLAY_NAME}")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "trialdesk.exe")
    # The finish page offers to start the program (ticked); /S starts nothing.
    set(CPACK_NSIS_MUI_FINISHPAGE_RUN "trialdesk.exe")
else()
    set(CPACK_NSIS_INSTALLED_ICON_NAME "trialdesk-demo.exe")
endif()
set(demo_link "$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\${TRIALDESK_DEMO_DISPLAY_NAME}.lnk")
string(APPEND CPACK_NSIS_CREATE_ICONS_EXTRA
       "CreateShortCut '${demo_link}' '$INSTDIR\\\\trialdesk-demo.exe' '${TRIALDESK_DEMO_PORT}'")
string(APPEND CPACK_NSIS_DELETE_ICONS_EXTRA
       "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\${TRIALDESK_DEMO_DISPLAY_NAME}.lnk'\n")
# The uninstaller's entry under a Chinese name like the others. CPack's
# script makes it as "Uninstall.lnk" right after the entries above, without
# a setting for its name: ours is made beside it, and the English one goes
# once the Start-menu folder is done. Neither is there when the user chose
# no Start-menu folder.
set(uninstall_link "$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\${TRIALDESK_UNINSTALL_DISPLAY_NAME}.lnk")
string(APPEND CPACK_NSIS_CREATE_ICONS_EXTRA
       "\nCreateShortCut '${uninstall_link}' '$INSTDIR\\\\Uninstall.exe'")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "Delete '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Uninstall.lnk'")
string(APPEND CPACK_NSIS_DELETE_ICONS_EXTRA
       "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\${TRIALDESK_UNINSTALL_DISPLAY_NAME}.lnk'\n")
# The uninstaller deletes the installer's own key below the publisher's
# (Software\TrialDesk\TrialDesk Installation); the publisher's key goes
# too when no other key is left in it. Here, as CPack's uninstaller deletes
# its own key before it deletes the icons.
string(APPEND CPACK_NSIS_DELETE_ICONS_EXTRA "DeleteRegKey /ifempty SHCTX 'Software\\\\${TRIALDESK_PUBLISHER}'")

include(CPack)
