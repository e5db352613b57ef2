# Trees as a vendor makes them: the sample's description and firmware replaced by a real one
# whose name has a blank, or letters beyond ASCII, and whose description ends its lines in CR LF.
# Configuring it must name that firmware to everything that ships the program (the copy beside
# it, the .deb and the zip), and the package's checksum file must list it by that name. A
# description that names a firmware that is not there stops the configuration, naming the file.
file(REMOVE_RECURSE ${WORK})
set(names "TQ91 ZQT 2.00.bin" "TQ91_Prüfung_1.08.bin")
set(index 0)
foreach(name IN LISTS names)
  set(tree ${WORK}/${index}/tree)
  file(MAKE_DIRECTORY ${tree}/cmake ${tree}/resources/samples)
  file(COPY ${SOURCE}/cmake/FirmwareFiles.cmake DESTINATION ${tree}/cmake)
  file(WRITE ${tree}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\nproject(Vendor LANGUAGES NONE)\ninclude(cmake/FirmwareFiles.cmake)\n")
  set(samples ${tree}/resources/samples)
  file(WRITE ${samples}/Veltaro_TQ91_OBQ_ZQT.txt "TQ9.1 ZQT 2.00\r\n  ${name} \r\n")
  file(WRITE "${samples}/${name}" "firmware")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${WORK}/${index}/build
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The vendor's tree with ${name} does not configure")
  endif()
  file(STRINGS ${WORK}/${index}/build/firmware-files.txt shipped ENCODING UTF-8)
  set(expected "${samples}/Veltaro_TQ91_OBQ_ZQT.txt" "${samples}/${name}")
  if(NOT shipped STREQUAL expected)
    message(FATAL_ERROR "Shipped: ${shipped}\nexpected: ${expected}")
  endif()

  # The checksum file that the build, the zip and the .deb carry beside the program.
  set(program ${WORK}/${index}/program)
  file(MAKE_DIRECTORY ${program})
  file(COPY ${expected} DESTINATION ${program})
  file(WRITE ${program}/Veltaro_TQ91_OBQ_ZQT.txt "TQ9.1 ZQT 2.00\n${name}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${program} -P ${SOURCE}/cmake/WriteChecksumFile.cmake
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "No checksum file is written for ${name}")
  endif()
  file(SHA256 "${program}/${name}" firmware)
  file(SHA256 ${program}/Veltaro_TQ91_OBQ_ZQT.txt description)
  file(READ ${program}/Veltaro_TQ91_OBQ_ZQT.sha256 sums)
  if(NOT sums STREQUAL "${firmware}  ${name}\n${description}  Veltaro_TQ91_OBQ_ZQT.txt\n")
    message(FATAL_ERROR "The checksum file for ${name} reads:\n${sums}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

# The firmware file left out: the configuration stops and says which file it missed.
file(REMOVE "${WORK}/0/tree/resources/samples/TQ91 ZQT 2.00.bin")
file(REMOVE_RECURSE ${WORK}/0/build)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/0/tree -B ${WORK}/0/build
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
if(status EQUAL 0)
  message(FATAL_ERROR "A description naming a missing firmware configures")
endif()
string(FIND "${error}" "\"TQ91 ZQT 2.00.bin\", which is not there" named)
if(named LESS 0)
  message(FATAL_ERROR "The error does not name the missing firmware:\n${error}")
endif()
