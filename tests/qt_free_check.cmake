# Fails when a file of src/core or src/engine includes a Qt header, so that
# both keep building on a machine without Qt.
# Usage: cmake -DSOURCE_DIR=<the project> -P qt_free_check.cmake
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/core/* ${SOURCE_DIR}/src/engine/*)
set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
  if(includes)
    list(APPEND offenders "${source}: ${includes}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n" listed)
  message(FATAL_ERROR "Qt headers in the core or the engine:\n${listed}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} files of src/core and src/engine include no Qt header")
