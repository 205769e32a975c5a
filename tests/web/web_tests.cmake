# The browser build's tests, run under node: the pinned playthroughs must give the desktop's
# boards exactly (same rules, same random draws, same floating point).
add_executable(test_web_determinism
  "${CMAKE_CURRENT_SOURCE_DIR}/sim/test_pinned_hashes.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp")
target_include_directories(test_web_determinism PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(test_web_determinism PRIVATE pondara_sim_lib GTest::gtest)
pondara_web_node_test(test_web_determinism)
add_test(NAME web.pinned_hashes COMMAND test_web_determinism)
set_tests_properties(web.pinned_hashes PROPERTIES TIMEOUT 300)
