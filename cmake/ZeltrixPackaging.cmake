# Installation (cmake --install) and the Debian package (cpack -G DEB): the three programs, the desktop entry,
# the icon in every size, the .tox file type for shared-mime-info, the manual pages and the
# package's copyright and changelog. The message catalogues (Chinese and English) are compiled into the
# programs; the desktop entry and the file type carry their own Chinese names.
include(GNUInstallDirs)

set(ZELTRIX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ZELTRIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zeltrix)

install(TARGETS zeltrix zeltrix-board zeltrix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZELTRIX_PACKAGING_DIR}/zeltrix-workbench.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZELTRIX_PACKAGING_DIR}/zeltrix-action.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${ZELTRIX_PACKAGING_DIR}/zeltrix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The fixed sizes are rendered from the scalable icon at build time, not kept as pictures in the repository.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/iconrender ${CMAKE_BINARY_DIR}/tools/iconrender)
set(ZELTRIX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ZELTRIX_ICON_OUTPUTS)
foreach(size ${ZELTRIX_ICON_SIZES})
    list(APPEND ZELTRIX_ICON_OUTPUTS ${CMAKE_BINARY_DIR}/packaging/icons/zeltrix-${size}.png)
endforeach()
add_custom_command(OUTPUT ${ZELTRIX_ICON_OUTPUTS}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons
                   COMMAND zeltrix-iconrender ${ZELTRIX_PACKAGING_DIR}/zeltrix.svg
                           ${CMAKE_BINARY_DIR}/packaging/icons ${ZELTRIX_ICON_SIZES}
                   DEPENDS zeltrix-iconrender ${ZELTRIX_PACKAGING_DIR}/zeltrix.svg VERBATIM)
add_custom_target(zeltrix-icons ALL DEPENDS ${ZELTRIX_ICON_OUTPUTS})
foreach(size ${ZELTRIX_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/packaging/icons/zeltrix-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zeltrix.png)
endforeach()

# Manual pages and the changelog go compressed, as Debian wants them (-n: no name or time in the header).
set(ZELTRIX_DEB_VERSION ${PROJECT_VERSION})
configure_file(${ZELTRIX_PACKAGING_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(ZELTRIX_GZ_OUTPUTS)
foreach(pair "${ZELTRIX_PACKAGING_DIR}/zeltrix-cli.1|zeltrix-cli.1.gz" "${ZELTRIX_PACKAGING_DIR}/zeltrix.1|zeltrix.1.gz"
             "${ZELTRIX_PACKAGING_DIR}/zeltrix-board.1|zeltrix-board.1.gz"
             "${CMAKE_BINARY_DIR}/packaging/changelog|changelog.gz")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 src)
    list(GET pair 1 out)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${out}
                       COMMAND gzip -9nc ${src} > ${CMAKE_BINARY_DIR}/packaging/${out}
                       DEPENDS ${src} VERBATIM)
    list(APPEND ZELTRIX_GZ_OUTPUTS ${CMAKE_BINARY_DIR}/packaging/${out})
endforeach()
add_custom_target(zeltrix_package_docs ALL DEPENDS ${ZELTRIX_GZ_OUTPUTS})
install(FILES ${CMAKE_BINARY_DIR}/packaging/zeltrix-cli.1.gz ${CMAKE_BINARY_DIR}/packaging/zeltrix.1.gz
              ${CMAKE_BINARY_DIR}/packaging/zeltrix-board.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${ZELTRIX_PACKAGING_DIR}/copyright
        DESTINATION ${ZELTRIX_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeltrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZELTRIX")
set(CPACK_PACKAGE_CONTACT "ZELTRIX Workbench developers <dev@zeltrix.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for a 32-channel hobby-servo controller board")
# The long description; CPack puts the summary above it and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pose a robot with 32 on-screen servo widgets, record the poses as timed
move rows, play them, save them as .tox action files and download them
into the board as action groups. The board's files and settings are
managed over a serial port or a TCP serial bridge, and action files can
be kept in a cloud folder.

The package holds the window (zeltrix), a virtual board for trying it
without hardware (zeltrix-board) and a command-line companion for
scripts (zeltrix-cli). The interface is in Chinese and in English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zeltrix.com/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese text needs a CJK font; the file type and the desktop entry are registered by these packages' triggers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
