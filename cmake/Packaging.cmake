# The Debian package of the Linux build: `cpack` in build/linux writes
# dist/zelt-update_<version>_amd64.deb. The program lives in /usr/lib/zelt-update/ beside the
# firmware description and firmware it reads from its own folder; /usr/bin/zelt-update links to it.
include(GNUInstallDirs)

set(ZELT_PACKAGE zelt-update)
set(ZELT_APP_ID com.quendrel.ZeltUpdate)
set(ZELT_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/${ZELT_PACKAGE})
set(ZELT_LINUX_FILES ${PROJECT_SOURCE_DIR}/packaging/linux)
set(ZELT_PACKAGE_STAGE ${PROJECT_BINARY_DIR}/package)
# The icon PNGs are drawn only when the package is built; the sizes are in the script.
set(ZELT_ICON_SIZES 16 32 48 128 256)

# The program, the firmware that travels with it (cmake/FirmwareFiles.cmake), and the command on
# the PATH.
install(TARGETS ZELT_Update RUNTIME DESTINATION ${ZELT_PROGRAM_DIR})
install(FILES ${ZELT_DESCRIPTION} ${ZELT_FIRMWARE}
        DESTINATION ${ZELT_PROGRAM_DIR})
# The package's checksum file, made from the files just installed.
install(CODE "execute_process(COMMAND \${CMAKE_COMMAND}
    -DFOLDER=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZELT_PROGRAM_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/WriteChecksumFile.cmake COMMAND_ERROR_IS_FATAL ANY)")
file(MAKE_DIRECTORY ${ZELT_PACKAGE_STAGE})
file(CREATE_LINK ../lib/${ZELT_PACKAGE}/ZELT_Update ${ZELT_PACKAGE_STAGE}/${ZELT_PACKAGE} SYMBOLIC)
install(FILES ${ZELT_PACKAGE_STAGE}/${ZELT_PACKAGE} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zelt-simulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A package that carries the sample firmware says so in its description, manual page and
# metadata; the sample's version line says "SAMPLE". A real description file leaves it out.
string(FIND "${ZELT_FIRMWARE_VERSION}" "SAMPLE" ZELT_SAMPLE_AT)
foreach(document zelt-update.1 ${ZELT_APP_ID}.metainfo.xml)
  set(ZELT_FIRMWARE_NOTICE "")
  if(ZELT_SAMPLE_AT GREATER_EQUAL 0)
    file(READ ${ZELT_LINUX_FILES}/sample-notice/${document} ZELT_FIRMWARE_NOTICE)
    string(STRIP "${ZELT_FIRMWARE_NOTICE}" ZELT_FIRMWARE_NOTICE)
  endif()
  configure_file(${ZELT_LINUX_FILES}/${document}.in ${ZELT_PACKAGE_STAGE}/${document} @ONLY)
endforeach()
configure_file(${ZELT_LINUX_FILES}/zelt-simulator.1.in ${ZELT_PACKAGE_STAGE}/zelt-simulator.1 @ONLY)

# Menu entry, icons and AppStream metadata.
set(ZELT_ICON_FILES)
foreach(size IN LISTS ZELT_ICON_SIZES)
  list(APPEND ZELT_ICON_FILES ${ZELT_PACKAGE_STAGE}/icons/${size}x${size}/apps/${ZELT_PACKAGE}.png)
endforeach()
add_custom_command(OUTPUT ${ZELT_ICON_FILES}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/resources/draw_icon_pngs.py ${ZELT_PACKAGE_STAGE}/icons
          ${ZELT_ICON_SIZES}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/draw_icon_pngs.py ${PROJECT_SOURCE_DIR}/resources/draw_pictures.py
  COMMENT "Drawing the icon for the hicolor theme")
foreach(size IN LISTS ZELT_ICON_SIZES)
  install(FILES ${ZELT_PACKAGE_STAGE}/icons/${size}x${size}/apps/${ZELT_PACKAGE}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ZELT_LINUX_FILES}/${ZELT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZELT_PACKAGE_STAGE}/${ZELT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the documents every Debian package carries, gzipped without a time stamp.
set(ZELT_GZIPPED)
foreach(source ${ZELT_PACKAGE_STAGE}/zelt-update.1 ${ZELT_PACKAGE_STAGE}/zelt-simulator.1
               ${ZELT_LINUX_FILES}/changelog)
  get_filename_component(name ${source} NAME)
  set(gzipped ${ZELT_PACKAGE_STAGE}/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND gzip -9n < ${source} > ${gzipped}
    DEPENDS ${source})
  list(APPEND ZELT_GZIPPED ${gzipped})
endforeach()
add_custom_target(zelt_package_files ALL DEPENDS ${ZELT_ICON_FILES} ${ZELT_GZIPPED})
install(FILES ${ZELT_PACKAGE_STAGE}/zelt-update.1.gz ${ZELT_PACKAGE_STAGE}/zelt-simulator.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZELT_PACKAGE_STAGE}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZELT_PACKAGE}
        RENAME changelog.Debian.gz)
install(FILES ${ZELT_LINUX_FILES}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZELT_PACKAGE})
# The user's guides: using the program, serial ports on Linux, the simulator and its replay.
install(FILES ${PROJECT_SOURCE_DIR}/docs/using.md ${PROJECT_SOURCE_DIR}/docs/serial-ports.md
              ${PROJECT_SOURCE_DIR}/docs/simulator.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZELT_PACKAGE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZELT_PACKAGE})
# The version tells the firmware apart: a vendor's package is the program's version, "+fw." and
# the firmware's version line in the characters a Debian version allows, so it upgrades the
# package of the sample, which keeps the program's version alone.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(ZELT_SAMPLE_AT LESS 0)
  string(REGEX REPLACE "[^A-Za-z0-9.+~]+" "." ZELT_FIRMWARE_TAG "${ZELT_FIRMWARE_VERSION}")
  string(REGEX REPLACE "^[.+~]+|[.+~]+$" "" ZELT_FIRMWARE_TAG "${ZELT_FIRMWARE_TAG}")
  if(ZELT_FIRMWARE_TAG STREQUAL "")
    message(FATAL_ERROR "${ZELT_DESCRIPTION}: line 1 gives no firmware version for the package")
  endif()
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}+fw.${ZELT_FIRMWARE_TAG})
endif()
# The first packaging of this upstream version: a Debian revision, so the changelog is changelog.Debian.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Quendrel Systems <support@quendrel.com>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quendrel.com)
file(READ ${ZELT_LINUX_FILES}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
if(ZELT_SAMPLE_AT GREATER_EQUAL 0)
  file(READ ${ZELT_LINUX_FILES}/sample-notice/description ZELT_FIRMWARE_NOTICE)
  string(FIND "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" "\n" synopsis_end)
  string(SUBSTRING "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" 0 ${synopsis_end} synopsis)
  string(SUBSTRING "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" ${synopsis_end} -1 body)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${synopsis} (SAMPLE firmware)${body}${ZELT_FIRMWARE_NOTICE}")
endif()
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
include(CPack)
