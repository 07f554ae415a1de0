# The runner's analysis path links the engine and the Qt-free layers only:
# the figures and the workbook come from plugins loaded on demand. Reads the
# dynamic section of RUNNER (cmake -DREADELF=... -DRUNNER=... -P this file)
# and fails on any library of the graphics or spreadsheet stack.
execute_process(COMMAND ${READELF} -d ${RUNNER}
  OUTPUT_VARIABLE section RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${RUNNER}: ${err}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]+\\]" entries "${section}")
set(needed "")
foreach(e IN LISTS entries)
  string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" name "${e}")
  list(APPEND needed ${name})
endforeach()
# A runner that needs nothing at all would mean the section was not read.
if(NOT needed MATCHES "libc\\.so")
  message(FATAL_ERROR "no C library among the needed libraries of ${RUNNER}: [${needed}]")
endif()
set(refused "")
foreach(name IN LISTS needed)
  if(name MATCHES "^lib(Qt|xlsxwriter|minizip|GL|EGL|OpenGL|dbus|fontconfig|freetype|X11|xcb)")
    list(APPEND refused ${name})
  endif()
endforeach()
if(refused)
  message(FATAL_ERROR "${RUNNER} links ${refused}; the analysis path must not (needs: ${needed})")
endif()
message(STATUS "${RUNNER} needs: ${needed}")
