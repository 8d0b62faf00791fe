# The Windows programs' resources: the program icon (a multi-size .ico made
# at build time from desktop/icons), the application manifest and the
# version information, from shell/win32/resources. A program takes them with
#   trialdesk_win32_resources(<target> <file description>)
# e.g. trialdesk_win32_resources(trialdesk "${TRIALDESK_DISPLAY_NAME}").

# icotool from Debian's icoutils writes the .ico; no icon is kept in the
# repository beside the PNGs it is made of.
find_program(TRIALDESK_ICOTOOL icotool REQUIRED)

set(TRIALDESK_WIN32_RESOURCE_DIR ${PROJECT_SOURCE_DIR}/shell/win32/resources)
set(TRIALDESK_WIN32_RESOURCE_OUT ${PROJECT_BINARY_DIR}/win32-resources)

# The version as Windows writes it: four numbers, missing ones 0.
set(version_parts)
foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
        list(APPEND version_parts 0)
    else()
        list(APPEND version_parts ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN version_parts "." TRIALDESK_VERSION_QUAD)
list(JOIN version_parts "," TRIALDESK_VERSION_COMMAS)
# And as the two numbers of VS_FIXEDFILEINFO, for the tests.
list(GET version_parts 0 major)
list(GET version_parts 1 minor)
list(GET version_parts 2 patch)
list(GET version_parts 3 tweak)
math(EXPR TRIALDESK_VERSION_MS "(${major} << 16) | ${minor}")
math(EXPR TRIALDESK_VERSION_LS "(${patch} << 16) | ${tweak}")

set(TRIALDESK_MANIFEST_FILE ${TRIALDESK_WIN32_RESOURCE_OUT}/trialdesk.manifest)
configure_file(${TRIALDESK_WIN32_RESOURCE_DIR}/trialdesk.manifest.in ${TRIALDESK_MANIFEST_FILE} @ONLY)

# Every size as a plain bitmap entry but 256, which goes in PNG-compressed
# (-r), as Windows Vista and later read it.
set(TRIALDESK_ICON_FILE ${TRIALDESK_WIN32_RESOURCE_OUT}/trialdesk.ico)
set(icon_arguments)
set(icon_pngs)
foreach(size ${TRIALDESK_ICON_SIZES})
    set(png ${PROJECT_SOURCE_DIR}/desktop/icons/trialdesk-${size}.png)
    list(APPEND icon_pngs ${png})
    if(size EQUAL 256)
        list(APPEND icon_arguments -r ${png})
    else()
        list(APPEND icon_arguments ${png})
    endif()
endforeach()
add_custom_command(OUTPUT ${TRIALDESK_ICON_FILE}
                   COMMAND ${TRIALDESK_ICOTOOL} -c -o ${TRIALDESK_ICON_FILE} ${icon_arguments}
                   DEPENDS ${icon_pngs}
                   VERBATIM)
add_custom_target(trialdesk_icon DEPENDS ${TRIALDESK_ICON_FILE})

# Attaches the icon, the manifest and the version information to an
# executable; `description` is its FileDescription (what Task Manager and
# the file's properties show), kept as the target's property
# TRIALDESK_FILE_DESCRIPTION for the resources' tests.
function(trialdesk_win32_resources target description)
    get_target_property(TRIALDESK_RC_NAME ${target} OUTPUT_NAME)
    if(NOT TRIALDESK_RC_NAME)
        set(TRIALDESK_RC_NAME ${target})
    endif()
    set(TRIALDESK_RC_DESCRIPTION "${description}")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
    configure_file(${TRIALDESK_WIN32_RESOURCE_DIR}/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${TRIALDESK_ICON_FILE};${TRIALDESK_MANIFEST_FILE}")
    add_dependencies(${target} trialdesk_icon)
    set_property(TARGET ${target} PROPERTY TRIALDESK_FILE_DESCRIPTION "${description}")
endfunction()
