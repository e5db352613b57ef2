# The firmware that travels with the program: the description file, and the firmware file that its
# line 2 names. A vendor ships a real firmware by replacing these two files and nothing else.
set(ZELT_DESCRIPTION ${PROJECT_SOURCE_DIR}/resources/samples/Veltaro_TQ91_OBQ_ZQT.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELT_DESCRIPTION})
file(STRINGS ${ZELT_DESCRIPTION} ZELT_DESCRIPTION_LINES LIMIT_COUNT 2 ENCODING UTF-8)
list(LENGTH ZELT_DESCRIPTION_LINES ZELT_DESCRIPTION_LINE_COUNT)
if(ZELT_DESCRIPTION_LINE_COUNT LESS 2)
  message(FATAL_ERROR "${ZELT_DESCRIPTION} names no firmware file on its line 2")
endif()
list(GET ZELT_DESCRIPTION_LINES 0 ZELT_FIRMWARE_VERSION)
list(GET ZELT_DESCRIPTION_LINES 1 ZELT_FIRMWARE_FILE)
string(STRIP "${ZELT_FIRMWARE_FILE}" ZELT_FIRMWARE_FILE)
get_filename_component(ZELT_FIRMWARE ${ZELT_DESCRIPTION} DIRECTORY)
set(ZELT_FIRMWARE ${ZELT_FIRMWARE}/${ZELT_FIRMWARE_FILE})
# A firmware that is not there stops here, not late in the build or the packaging.
if(NOT EXISTS "${ZELT_FIRMWARE}" OR IS_DIRECTORY "${ZELT_FIRMWARE}")
  message(FATAL_ERROR "${ZELT_DESCRIPTION} names the firmware file \"${ZELT_FIRMWARE_FILE}\", "
                      "which is not there: ${ZELT_FIRMWARE}")
endif()

# The scripts that pack or run the program read the two paths from here, one a line.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/firmware-files.txt
     CONTENT "${ZELT_DESCRIPTION}\n${ZELT_FIRMWARE}\n")
