# How every build of this tree is made: through the compiler cache, without build paths in the
# objects, and on Linux with the hardening that Debian builds its own programs with.

# ccache serves repeated builds (a developer's, then CI's on the same machine). The
# reproducibility check turns it off, so that its second build cannot copy the first.
option(ZELT_CCACHE "Compile through ccache when it is installed" ON)
if(ZELT_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZELT_CCACHE_PROGRAM ccache)
  if(ZELT_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZELT_CCACHE_PROGRAM})
  endif()
endif()

# Two checkouts of one commit in different folders build the same bytes.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>)

# _FORTIFY_SOURCE, the stack protector, format checks, full RELRO and immediate binding, PIE.
option(ZELT_DEB_HARDENING "Build with the hardening flags of dpkg-buildflags" OFF)
if(ZELT_DEB_HARDENING)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build type says how far to optimise and which debug information to keep.
    list(REMOVE_ITEM flags -g -O2)
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
  # Stack clash and control-flow protection for our own code as well, which dpkg-buildflags
  # adds from Debian 13 on.
  add_compile_options(-fstack-clash-protection -fcf-protection)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
