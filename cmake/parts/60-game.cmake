# The game: a static library from every source under game/, on the engine.
#   game:         linked by the session (and so by the hosts) and by the tests
#   firebrigade:  the native library a device's host loads (libfirebrigade.so):
#                 game and engine whole, exporting only the load hook and the
#                 JNI functions the host calls
file(GLOB_RECURSE FB_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(game STATIC ${FB_GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

target_link_libraries(fb_session PUBLIC game)
target_link_libraries(fb_test_links INTERFACE game)

set(FB_NATIVE_EXPORTS ${CMAKE_BINARY_DIR}/firebrigade.exports)
file(CONFIGURE OUTPUT ${FB_NATIVE_EXPORTS} CONTENT "{\n  global:\n    JNI_OnLoad;\n    Java_*;\n  local:\n    *;\n};\n")
# A shared library needs a source of its own; everything else comes from the archives.
set(FB_NATIVE_STUB ${CMAKE_BINARY_DIR}/firebrigade_library.cpp)
file(CONFIGURE OUTPUT ${FB_NATIVE_STUB} CONTENT "// libfirebrigade.so is the game and engine libraries, whole.\n")
add_library(firebrigade SHARED ${FB_NATIVE_STUB})
target_link_libraries(firebrigade PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,game,engine>")
# engine also comes in through game's own link interface: whole there too.
set_property(TARGET firebrigade PROPERTY LINK_LIBRARY_OVERRIDE_engine WHOLE_ARCHIVE)
target_link_options(firebrigade PRIVATE "LINKER:--version-script=${FB_NATIVE_EXPORTS}")
set_target_properties(firebrigade PROPERTIES LINK_DEPENDS ${FB_NATIVE_EXPORTS})

# The tests load the built library to check what it exports.
target_compile_definitions(fb_test_links INTERFACE FB_NATIVE_LIBRARY="$<TARGET_FILE:firebrigade>")
target_link_libraries(fb_test_links INTERFACE ${CMAKE_DL_LIBS})
function(fb_game_add_test_dependency)
  if(TARGET fb_tests)
    add_dependencies(fb_tests firebrigade)
  endif()
endfunction()
cmake_language(DEFER CALL fb_game_add_test_dependency)
