# Installs the build into a fresh folder and checks that the program, its
# menu entry, its icon, the lesson file type and the examples are where a
# desktop looks for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(installed bin/rotaxis share/applications/rotaxis.desktop share/icons/hicolor/scalable/apps/rotaxis.svg
                  share/mime/packages/rotaxis-lesson.xml share/rotaxis/examples/1-initial-values.rotaxis)
  if(NOT EXISTS "${PREFIX}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/rotaxis.desktop" entry)
if(NOT entry MATCHES "Exec=rotaxis %f" OR NOT entry MATCHES "Icon=rotaxis"
   OR NOT entry MATCHES "MimeType=application/x-rotaxis-lesson;")
  message(FATAL_ERROR "the menu entry does not open lessons with rotaxis and its icon")
endif()
file(GLOB examples "${PREFIX}/share/rotaxis/examples/*.rotaxis")
list(LENGTH examples count)
if(count LESS 6)
  message(FATAL_ERROR "only ${count} examples installed")
endif()
execute_process(COMMAND "${PREFIX}/bin/rotaxis" --help RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program does not run: ${status}")
endif()
