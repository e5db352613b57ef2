# The changelog is history, written by hand; its top entry must be the version being built.
file(STRINGS ${CHANGELOG} top LIMIT_COUNT 1)
if(NOT top MATCHES "^zelt-update \\(${VERSION}-[0-9]+\\) ")
  message(FATAL_ERROR "The changelog's top entry is \"${top}\", not version ${VERSION}")
endif()
