# Unit and integration tests: every tests/**/*_test.cpp goes into one GoogleTest binary.
enable_testing()
# FB_TEST_DIRS narrows the binary to some folders under tests/ during development.
set(FB_TEST_DIRS "" CACHE STRING "Test folders under tests/ to build (empty: all)")
if(FB_TEST_DIRS)
  set(FB_TEST_SOURCES "")
  foreach(dir ${FB_TEST_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*_test.cpp)
    list(APPEND FB_TEST_SOURCES ${found})
  endforeach()
else()
  file(GLOB_RECURSE FB_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
endif()
file(GLOB_RECURSE FB_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_executable(fb_tests ${FB_TEST_SOURCES} ${FB_TEST_SUPPORT})
target_link_libraries(fb_tests PRIVATE engine GTest::gtest GTest::gtest_main GTest::gmock)
target_include_directories(fb_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(fb_tests PRIVATE FB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" FB_BINARY_DIR="${CMAKE_BINARY_DIR}")
target_link_libraries(fb_tests PRIVATE fb_test_links)
# Every GoogleTest case is a CTest test of its own, run in a process of its own
# (so that tests which start a JVM get one each, and `ctest -j` spreads them).
# The list is read when ctest runs, under the test preset's environment.
include(GoogleTest)
gtest_discover_tests(fb_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
