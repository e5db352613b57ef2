# A tree as a vendor makes it: the sample's description and firmware replaced by a real one whose
# name has a blank and whose description ends its lines in CR LF. Configuring it must name that
# firmware to everything that ships the program (the copy beside it, the .deb and the zip); a
# description that names a firmware that is not there stops the configuration, naming the file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tree/cmake ${WORK}/tree/resources/samples)
file(COPY ${SOURCE}/cmake/FirmwareFiles.cmake DESTINATION ${WORK}/tree/cmake)
file(WRITE ${WORK}/tree/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)\nproject(Vendor LANGUAGES NONE)\ninclude(cmake/FirmwareFiles.cmake)\n")
set(samples ${WORK}/tree/resources/samples)
file(WRITE ${samples}/Veltaro_TQ91_OBQ_ZQT.txt "TQ9.1 ZQT 2.00\r\n  TQ91 ZQT 2.00.bin \r\n")
file(WRITE "${samples}/TQ91 ZQT 2.00.bin" "firmware")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/tree -B ${WORK}/build
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The vendor's tree does not configure")
endif()
file(STRINGS ${WORK}/build/firmware-files.txt shipped)
set(expected "${samples}/Veltaro_TQ91_OBQ_ZQT.txt" "${samples}/TQ91 ZQT 2.00.bin")
if(NOT shipped STREQUAL expected)
  message(FATAL_ERROR "Shipped: ${shipped}\nexpected: ${expected}")
endif()

# The firmware file left out: the configuration stops and says which file it missed.
file(REMOVE "${samples}/TQ91 ZQT 2.00.bin")
file(REMOVE_RECURSE ${WORK}/build)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/tree -B ${WORK}/build
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
if(status EQUAL 0)
  message(FATAL_ERROR "A description naming a missing firmware configures")
endif()
string(FIND "${error}" "\"TQ91 ZQT 2.00.bin\", which is not there" named)
if(named LESS 0)
  message(FATAL_ERROR "The error does not name the missing firmware:\n${error}")
endif()
