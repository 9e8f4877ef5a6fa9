# The hosts without a window and the test harness over them.
#   fb_session:  the session (platform set-up, host clock, script events); it
#                launches the game through the library's entry points
#   fb_headless: the headless host; its readers and writer are in fb_headless_io
#                so that the tests can reach them
#   fb_harness:  the GoogleTest wrapper over the session
file(GLOB FB_SESSION_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/session/*.cpp)
add_library(fb_session STATIC ${FB_SESSION_SOURCES})
target_link_libraries(fb_session PUBLIC engine)
target_compile_definitions(fb_session PRIVATE FB_DEFAULT_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")

file(GLOB FB_HEADLESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/headless/*.cpp)
list(FILTER FB_HEADLESS_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(fb_headless_io STATIC ${FB_HEADLESS_SOURCES})
target_link_libraries(fb_headless_io PUBLIC fb_session)

add_executable(fb_headless ${CMAKE_SOURCE_DIR}/host/headless/main.cpp)
# fb_host_link (cmake/parts/70-desktop.cmake) joins the Java host classes, as the desktop does.
target_link_libraries(fb_headless PRIVATE fb_headless_io fb_host_link)

file(GLOB FB_HARNESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/harness/*.cpp)
add_library(fb_harness STATIC ${FB_HARNESS_SOURCES})
target_link_libraries(fb_harness PUBLIC fb_session GTest::gtest)

target_link_libraries(fb_test_links INTERFACE fb_harness fb_headless_io)
target_compile_definitions(fb_test_links INTERFACE FB_HEADLESS_BINARY="$<TARGET_FILE:fb_headless>")

# The tests run the real binary: build it with them.
function(fb_hosts_add_test_dependency)
  if(TARGET fb_tests)
    add_dependencies(fb_tests fb_headless)
  endif()
endfunction()
cmake_language(DEFER CALL fb_hosts_add_test_dependency)
