# Tests of the stand-in runtime, and the small program they start as a child
# process (also copied beside the libcef.dll of another API version).
# add_wine_gtest comes from cmake/GoogleTest.cmake, which the top level
# includes before cef_standin/.
function(cef_standin_add_tests)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})

  add_executable(standin_probe ${dir}/probe/standin_probe.cc)
  project_warnings(standin_probe)
  compile_as_test_code(standin_probe)
  target_link_libraries(standin_probe PRIVATE cef_testing)
  set_target_properties(standin_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/testing)
  add_dependencies(standin_probe libcef_mismatch)
  add_custom_command(TARGET standin_probe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:standin_probe> ${CMAKE_BINARY_DIR}/bin/testing/mismatch/)

  add_wine_gtest(NAME cef_standin_tests
    SOURCES
      ${dir}/api_surface_test.cc
      ${dir}/child_process.cc
      ${dir}/command_line_test.cc
      ${dir}/message_router_test.cc
      ${dir}/process_test.cc
      ${dir}/runtime_test.cc
      ${dir}/shipped_runtime_test.cc
      ${dir}/string_test.cc
    LIBS cef_testing test_base GTest::gtest_main)
  add_dependencies(cef_standin_tests standin_probe)
endfunction()
