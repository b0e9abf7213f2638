# Fails when a string literal of src/core holds English: a faulting operation
# records its kind and values, and the engine words them. Only the messages
# of the three faults stay, in floating_point.cpp, because what() gives them
# to whoever catches a fault. English here is a phrase (two words of letters
# in a row) or a literal that is one lowercase word ("width"); formula names
# such as "Rz(angle)" and number texts such as "Inf" are neither.
# Comments and preprocessor directives are not scanned: no user reads them.
# Usage: cmake -DSOURCE_DIR=<the project> -P english_free_check.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_file ${SOURCE_DIR}/src/core/floating_point.cpp)
set(allowed_literals
  "\"Floating point division by zero\""
  "\"Invalid floating point operation\""
  "\"Floating point overflow\"")

file(GLOB_RECURSE sources ${SOURCE_DIR}/src/core/*.cpp ${SOURCE_DIR}/src/core/*.h)
set(offenders "")
foreach(source IN LISTS sources)
  file(READ ${source} code)
  # A list item ends at a semicolon, and brackets can join items: neither
  # matters to the words.
  string(REPLACE ";" "," code "${code}")
  string(REPLACE "[" "(" code "${code}")
  string(REPLACE "]" ")" code "${code}")
  # Character literals first, so that '"' opens no string.
  string(REGEX REPLACE "'([^'\\\\]|\\\\.)'" "' '" code "${code}")
  string(REGEX REPLACE "//[^\n]*" "" code "${code}")
  string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\\1" code "${code}")
  string(REGEX MATCHALL "\"([^\"\\\\\n]|\\\\.)*\"" literals "${code}")
  foreach(literal IN LISTS literals)
    if(source STREQUAL allowed_file AND literal IN_LIST allowed_literals)
      continue()
    endif()
    if(literal MATCHES "[A-Za-z][A-Za-z]+ +[A-Za-z][A-Za-z]+" OR literal MATCHES "^\"[a-z][a-z][a-z]+\"$")
      list(APPEND offenders "${source}: ${literal}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n" listed)
  message(FATAL_ERROR "English in the core, which the engine should word:\n${listed}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} files of src/core hold no English but the three fault messages")
