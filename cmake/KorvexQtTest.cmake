# korvex_qt_test(<name> SOURCES ... LIBS ... [XVFB]): a Qt Test executable
# registered with ctest. Widget tests run on the offscreen platform; tests
# that need an OpenGL context run under xvfb-run, one at a time. Paths reach
# a test through the environment (Qt Test takes arguments as test names).
function(korvex_qt_test name)
  cmake_parse_arguments(ARG "XVFB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  target_compile_definitions(${name} PRIVATE KORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  korvex_warnings(${name})
  set(env "KORVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR};KORVEX_BIN_DIR=${CMAKE_BINARY_DIR}/bin;LC_ALL=C.UTF-8")
  if(ARG_XVFB)
    find_program(XVFB_RUN xvfb-run REQUIRED)
    add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE ENVIRONMENT "${env}")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${env}")
  endif()
endfunction()
