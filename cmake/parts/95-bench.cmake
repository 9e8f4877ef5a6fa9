# Benchmarks: every bench/*.cpp goes into one Google Benchmark binary.
file(GLOB FB_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(FB_BENCH_SOURCES)
  add_executable(fb_bench ${FB_BENCH_SOURCES})
  target_link_libraries(fb_bench PRIVATE game fb_session benchmark::benchmark_main)
  target_include_directories(fb_bench PRIVATE ${CMAKE_SOURCE_DIR})
endif()
