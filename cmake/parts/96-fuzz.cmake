# libFuzzer targets for every loader that reads a file (the fuzz preset, clang only):
# one binary per tests/fuzz/*_fuzz.cpp, named after it.
if(FB_FUZZ)
  file(GLOB FB_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(source ${FB_FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE engine)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
  # The script reader lives with the headless host.
  target_sources(script_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/host/headless/script_reader.cpp
                                     ${CMAKE_SOURCE_DIR}/host/headless/options.cpp
                                     ${CMAKE_SOURCE_DIR}/host/session/script_event.cpp
                                     ${CMAKE_SOURCE_DIR}/host/session/session_date.cpp)
endif()
