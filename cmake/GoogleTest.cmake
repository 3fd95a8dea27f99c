# GoogleTest from Debian's sources, built with the cross compiler.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Test code is compiled for build speed: a unit of tests compiles at -O1 in about 60 % of the
# time -O3 takes (19 s against 12 s for one of the shell's). What tests and benchmarks time is
# the runtime's and the shell's code, which keeps the build type's optimisation.
function(compile_as_test_code)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -O1)
  endforeach()
endfunction()
compile_as_test_code(gtest gtest_main gmock gmock_main)

# add_wine_gtest(NAME name SOURCES ... LIBS ... [SHARDS n] [NO_DESKTOP]): a test executable run
# under wine64; one CTest entry, or with SHARDS n processes each running every n-th test
# (GoogleTest's sharding), so a long suite can share out among desktops. A test with windows takes
# a desktop of its own (focus, the mouse, the clipboard: the resource "desktops", given out by
# scripts/test.sh and entered by scripts/wine-exec); NO_DESKTOP marks a program that makes no
# window, which runs beside them, as the tests that are not Wine programs do.
function(add_wine_gtest)
  cmake_parse_arguments(T "NO_DESKTOP" "NAME;TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  project_warnings(${T_NAME})
  compile_as_test_code(${T_NAME})
  # Beside the test build of the runtime.
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/testing)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(properties TIMEOUT ${T_TIMEOUT})
  if(NOT T_NO_DESKTOP)
    list(APPEND properties RESOURCE_GROUPS desktops:1)
  endif()
  set(command ${T_NAME} --gtest_color=no)
  set(directory ${CMAKE_BINARY_DIR}/bin/testing)
  if(T_SHARDS)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${T_NAME}.shard${shard} COMMAND ${command} WORKING_DIRECTORY ${directory})
      set_tests_properties(${T_NAME}.shard${shard} PROPERTIES ${properties}
                           ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    add_test(NAME ${T_NAME} COMMAND ${command} WORKING_DIRECTORY ${directory})
    set_tests_properties(${T_NAME} PROPERTIES ${properties})
  endif()
endfunction()
