# Installing, and the Debian package: the program, its desktop entry, icons,
# AppStream metainfo, man page, copyright and changelog.
include(GNUInstallDirs)

# The licence: its text is LICENSE at the top of the tree; its names are here.
set(HANDVIEW_LICENSE MIT)           # SPDX, for the AppStream metainfo
set(HANDVIEW_LICENSE_DEBIAN Expat)  # the same licence as Debian's copyright files name it
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(HANDVIEW_LICENSE_TEXT "")
foreach(line IN LISTS license_lines)
    if(line STREQUAL "")
        string(APPEND HANDVIEW_LICENSE_TEXT " .\n")
    else()
        string(APPEND HANDVIEW_LICENSE_TEXT " ${line}\n")
    endif()
endforeach()
string(STRIP "${HANDVIEW_LICENSE_TEXT}" HANDVIEW_LICENSE_TEXT)
string(PREPEND HANDVIEW_LICENSE_TEXT " ")

set(packaging ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/handview.desktop.in ${packaging}/${HANDVIEW_APP_ID}.desktop @ONLY)
configure_file(packaging/handview.metainfo.xml.in ${packaging}/${HANDVIEW_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/copyright.in ${packaging}/copyright @ONLY)
configure_file(packaging/changelog.in ${packaging}/changelog @ONLY)
configure_file(packaging/handview.1.in ${packaging}/handview.1 @ONLY)

# Debian keeps changelogs and man pages compressed, without time stamps.
foreach(name changelog handview.1)
    add_custom_command(OUTPUT ${packaging}/${name}.gz
                       COMMAND sh -c "gzip -9nc '${packaging}/${name}' > '${packaging}/${name}.gz'"
                       DEPENDS ${packaging}/${name} VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${packaging}/changelog.gz ${packaging}/handview.1.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS handview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS handview_window_module LIBRARY DESTINATION ${HANDVIEW_MODULE_DIR})
# A stripped install also drops the compiler's .comment, as Debian's own packages do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(file ${CMAKE_INSTALL_BINDIR}/handview ${HANDVIEW_MODULE_DIR}/${HANDVIEW_WINDOW_MODULE})
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")
install(FILES ${packaging}/${HANDVIEW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${HANDVIEW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES app/handview.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME ${HANDVIEW_APP_ID}.png)
install(FILES app/handview.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${HANDVIEW_APP_ID}.svg)
install(FILES ${packaging}/handview.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${packaging}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/handview)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME handview)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME handview)
set(CPACK_PACKAGE_CONTACT "${HANDVIEW_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HANDVIEW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer of an articulated hand drawn with OpenGL")
set(CPACK_PACKAGE_DESCRIPTION
    "A palm and five three-segment digits, drawn with the fixed-function OpenGL\n"
    "pipeline, close into a fist through eight key frames. Buttons step or cycle\n"
    "the key frames, two sliders turn the hand, and a mouse press moves the light\n"
    "that circles it.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
