# Writes the version header of the three programs: the project's version and, when the
# sources are a git checkout, the revision they were built from ("-dirty" with changes not
# yet committed). Run at every build; the header is rewritten only when its text changes,
# so an unchanged revision rebuilds nothing.
# Usage: cmake -DSOURCE=<source dir> -DOUT=<header> -DVERSION=<x.y.z> -P version.cmake
set(TEXT "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE}" describe --always --dirty
                          --abbrev=7 --match "v[0-9]*"
                  OUTPUT_VARIABLE REVISION RESULT_VARIABLE RESULT
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(RESULT EQUAL 0 AND REVISION)
    set(TEXT "${VERSION} (git ${REVISION})")
  endif()
endif()
file(CONFIGURE OUTPUT "${OUT}" @ONLY CONTENT
"// The version of the programs, written by cmake/version.cmake at every build.
#pragma once
#define HZ_VERSION_TEXT \"@TEXT@\"
")
