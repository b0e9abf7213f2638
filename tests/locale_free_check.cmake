# Fails when src/core or src/engine formats or reads a number through the C
# library's locale: printf's floating-point conversions, strtod and its
# kin, and the streams, which print "360,0" under a German locale. Numbers
# go through the engine's own number text, the same under every locale.
# Comments are not scanned.
# Usage: cmake -DSOURCE_DIR=<the project> -P locale_free_check.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/core/*.cpp ${SOURCE_DIR}/src/core/*.h
                          ${SOURCE_DIR}/src/engine/*.cpp ${SOURCE_DIR}/src/engine/*.h)
set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*" "" code "${line}")
    if(code MATCHES "printf *\\(.*\"[^\"]*%[-+ #0-9.*']*[lL]?[fFeEgGaA]"
       OR code MATCHES "(^|[^a-z_])(strto[dfl]d?|atof|stod|stof|stold|setlocale|localeconv)[ ]*\\("
       OR code MATCHES "std::(i|o)?stringstream|std::(cout|cerr)|std::locale")
      list(APPEND offenders "${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n" listed)
  message(FATAL_ERROR "Numbers formatted or read through the C library's locale:\n${listed}")
endif()
