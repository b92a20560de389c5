# The window tests: a real GTK window with WebKitGTK under a virtual X display (1440 × 900: a screen
# too small for the configured 1380 × 880, so the placement checks see the window shrunk to
# 1354 × 810 and centred), plus the built executable for the second-launch checks.
add_executable(tw-platform_window_tests ${CMAKE_CURRENT_LIST_DIR}/shell_test.cpp)
target_link_libraries(tw-platform_window_tests PRIVATE tw-platform tw-app tw-assets tw-testing GTest::gtest PkgConfig::HTTPLIB)
target_compile_definitions(tw-platform_window_tests PRIVATE TW_TARNWICK_EXE="$<TARGET_FILE:tarnwick>"
  TW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TW_CMAKE_VERSION="${PROJECT_VERSION}")
set_target_properties(tw-platform_window_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(tw-platform_window_tests tarnwick)
find_program(TW_XVFB_RUN xvfb-run)
if(TW_XVFB_RUN)
  add_test(NAME tw-platform_window
    COMMAND ${TW_XVFB_RUN} -a -s "-screen 0 1440x900x24" $<TARGET_FILE:tw-platform_window_tests>)
  set_tests_properties(tw-platform_window PROPERTIES TIMEOUT 900)
endif()
