# The stand-in pack's made files: the sounds of assets/stand-in-sounds.txt,
# spoken and synthesised by scripts/stand-in-sounds into the build folder (kept
# there between builds; only changed rows are made again). The hosts search it
# after any --assets folder and before assets/.
set(FB_STAND_IN_PACK_DIR ${CMAKE_BINARY_DIR}/stand-in-pack)
set(FB_STAND_IN_SOUNDS_STAMP ${FB_STAND_IN_PACK_DIR}/.stand-in-sounds.json)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${FB_STAND_IN_SOUNDS_STAMP}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/stand-in-sounds ${FB_STAND_IN_PACK_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/stand-in-sounds.txt ${CMAKE_SOURCE_DIR}/scripts/stand-in-sounds
  COMMENT "Making the stand-in sounds"
  VERBATIM)
add_custom_target(fb_stand_in_sounds ALL DEPENDS ${FB_STAND_IN_SOUNDS_STAMP})

target_compile_definitions(fb_session PRIVATE FB_STAND_IN_PACK_DIR="${FB_STAND_IN_PACK_DIR}")
add_dependencies(fb_headless fb_stand_in_sounds)
add_dependencies(fb_desktop fb_stand_in_sounds)
target_compile_definitions(fb_test_links INTERFACE FB_STAND_IN_PACK_DIR="${FB_STAND_IN_PACK_DIR}")
# The tests check the made pack against the table.
function(fb_stand_in_pack_add_test_dependency)
  if(TARGET fb_tests)
    add_dependencies(fb_tests fb_stand_in_sounds)
  endif()
endfunction()
cmake_language(DEFER CALL fb_stand_in_pack_add_test_dependency)
