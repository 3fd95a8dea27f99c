# Tests of the browser runtime: the network pieces and the engine's JSON reading on their own
# (cef_standin_browser_net_tests) and browsers through real windows and the
# message loop (cef_standin_browser_tests).
function(cef_standin_add_browser_tests)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(root ${dir}/../..)

  # The local HTTP server, with the support both test suites share (tests/support/).
  add_library(cef_standin_browser_test_support STATIC ${dir}/support/local_http_server.cc
                                                       ${dir}/support/refusing_port.cc)
  project_warnings(cef_standin_browser_test_support)
  compile_as_test_code(cef_standin_browser_test_support)
  target_include_directories(cef_standin_browser_test_support PUBLIC ${dir} ${root} ${root}/testing/include)
  target_link_libraries(cef_standin_browser_test_support PUBLIC test_base ws2_32)

  # The runtime's self-contained pieces, as the runtime compiles them (no libcef.dll needed).
  add_library(cef_standin_net_for_tests INTERFACE)
  target_sources(cef_standin_net_for_tests INTERFACE $<TARGET_OBJECTS:libcef_self_contained_objects>)
  target_include_directories(cef_standin_net_for_tests SYSTEM INTERFACE ${CEF_STANDIN_JSON_DIR})
  target_link_libraries(cef_standin_net_for_tests INTERFACE ole32 windowscodecs bcrypt ws2_32)

  add_wine_gtest(NAME cef_standin_browser_net_tests NO_DESKTOP
    SOURCES
      ${dir}/base64_test.cc
      ${dir}/close_sequence_test.cc
      ${dir}/cookie_file_test.cc
      ${dir}/download_file_name_test.cc
      ${dir}/json_read_test.cc
      ${dir}/message_writer_test.cc
      ${dir}/page_frame_test.cc
      ${dir}/url_test.cc
    LIBS cef_standin_net_for_tests cef_standin_browser_test_support GTest::gtest_main)

  # Acts as the page from another process (WM_COPYDATA); needs no libcef.dll.
  add_executable(cef_standin_page_tool ${dir}/page_tool.cc)
  project_warnings(cef_standin_page_tool)
  compile_as_test_code(cef_standin_page_tool)
  target_include_directories(cef_standin_page_tool PRIVATE ${root} ${root}/testing/include)
  target_link_options(cef_standin_page_tool PRIVATE -municode)
  set_target_properties(cef_standin_page_tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/testing)

  set(browser_test_sources
    ${dir}/browser_download_test.cc
    ${dir}/browser_drag_test.cc
    ${dir}/browser_engine_faults_test.cc
    ${dir}/browser_engine_test.cc
    ${dir}/browser_input_test.cc
    ${dir}/browser_lifecycle_test.cc
    ${dir}/browser_load_test.cc
    ${dir}/browser_navigation_test.cc
    ${dir}/browser_other_process_test.cc
    ${dir}/browser_page_events_test.cc
    ${dir}/browser_page_popup_test.cc
    ${dir}/browser_parse_url_test.cc
    ${dir}/browser_picture_test.cc
    ${dir}/browser_popup_test.cc
    ${dir}/browser_query_test.cc
    ${dir}/browser_sealed_test.cc
    ${dir}/support/browser_host_frame.cc
    ${dir}/support/browser_owned_dialog.cc
    ${dir}/support/browser_recording_client.cc
    ${dir}/support/browser_test_fixture.cc
    ${dir}/support/faulty_engine.cc
    ${dir}/support/own_engine.cc
  )
  # One program for every engine test; each test keeps its own deadlines. Its shards share out
  # among the test run's desktops; eight keep the longest short (about 100 s, 125 to 170 s in four).
  add_wine_gtest(NAME cef_standin_browser_tests TIMEOUT 900 SHARDS 8
    SOURCES ${browser_test_sources}
    LIBS cef_testing cef_standin_browser_test_support cef_standin_net_for_tests gdi32 user32 GTest::gtest_main)
  add_dependencies(cef_standin_browser_tests cef_standin_page_tool)
endfunction()
