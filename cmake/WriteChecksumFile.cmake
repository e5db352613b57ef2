# Writes the package's checksum file, Veltaro_TQ91_OBQ_ZQT.sha256, beside the description in
# FOLDER: the SHA-256 of the firmware file that the description's line 2 names and of the
# description itself, as `sha256sum` writes them, so `sha256sum -c` checks them by hand too.
#   cmake -DFOLDER=<program folder> -P cmake/WriteChecksumFile.cmake
set(description Veltaro_TQ91_OBQ_ZQT.txt)
if(NOT EXISTS "${FOLDER}/${description}")
  message(FATAL_ERROR "No ${description} in ${FOLDER}")
endif()
file(STRINGS "${FOLDER}/${description}" lines LIMIT_COUNT 2 ENCODING UTF-8)
list(LENGTH lines count)
if(count LESS 2)
  message(FATAL_ERROR "${description} names no firmware file")
endif()
list(GET lines 1 firmware)
string(REGEX REPLACE "\r$" "" firmware "${firmware}")
set(text "")
foreach(name "${firmware}" "${description}")
  file(SHA256 "${FOLDER}/${name}" digest)
  string(APPEND text "${digest}  ${name}\n")
endforeach()
file(WRITE "${FOLDER}/Veltaro_TQ91_OBQ_ZQT.sha256.new" "${text}")
file(RENAME "${FOLDER}/Veltaro_TQ91_OBQ_ZQT.sha256.new" "${FOLDER}/Veltaro_TQ91_OBQ_ZQT.sha256")
