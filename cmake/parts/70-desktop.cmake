# The Java side of the hosts and the desktop host.
#   host-classes/ (and fb-host.jar): the Java host classes compiled from host/java
#   fb_jvm:          shared library that starts or joins the JVM with the host
#                    classes and binds natives (libjvm is opened at run time, so
#                    a machine without a JDK still runs the game)
#   fb_host_link:    hands that JVM to the engine's bridge and binds the game's exports
#   fb_desktop_core: the desktop host's parts that need no window (tested)
#   fb_desktop:      the game in an SDL2 window with SDL2_mixer sound
pkg_check_modules(FB_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FB_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

set(FB_HOST_CLASSES ${CMAKE_BINARY_DIR}/host-classes)
set(FB_HOST_JAR ${CMAKE_BINARY_DIR}/fb-host.jar)
file(GLOB_RECURSE FB_HOST_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/java/*.java)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/host-classes.stamp
  # Start clean so that a removed source leaves no stale class behind.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${FB_HOST_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} ${FB_JAVAC_FLAGS} -d ${FB_HOST_CLASSES} ${FB_HOST_JAVA_SOURCES}
  COMMAND ${Java_JAR_EXECUTABLE} cf ${FB_HOST_JAR} -C ${FB_HOST_CLASSES} .
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/host-classes.stamp
  DEPENDS ${FB_HOST_JAVA_SOURCES}
  COMMENT "Compiling the Java host classes"
  VERBATIM)
add_custom_target(fb_host_classes ALL DEPENDS ${CMAKE_BINARY_DIR}/host-classes.stamp)

add_library(fb_jvm SHARED ${CMAKE_SOURCE_DIR}/host/jvm/host_jvm.cpp)
target_include_directories(fb_jvm PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(fb_jvm SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
target_compile_definitions(fb_jvm PRIVATE FB_LIBJVM_PATH="${FB_LIBJVM}")
target_link_libraries(fb_jvm PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(fb_jvm fb_host_classes)

add_library(fb_host_link STATIC ${CMAKE_SOURCE_DIR}/host/jvm/host_link.cpp)
target_link_libraries(fb_host_link PUBLIC engine fb_jvm)
target_compile_definitions(fb_host_link PRIVATE FB_HOST_CLASSES_DIR="${FB_HOST_CLASSES}")
if(TARGET game)
  target_compile_definitions(fb_host_link PRIVATE FB_HAVE_GAME=1)
  target_link_libraries(fb_host_link PUBLIC game)
endif()

add_library(fb_desktop_core STATIC
  ${CMAKE_SOURCE_DIR}/host/desktop/finger_map.cpp
  ${CMAKE_SOURCE_DIR}/host/desktop/desktop_options.cpp
  ${CMAKE_SOURCE_DIR}/host/desktop/terminal_report.cpp
  ${CMAKE_SOURCE_DIR}/host/desktop/library_chatter.cpp)
target_link_libraries(fb_desktop_core PUBLIC fb_headless_io)

file(GLOB FB_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/desktop/*.cpp)
list(FILTER FB_DESKTOP_SOURCES EXCLUDE REGEX "/(finger_map|desktop_options|terminal_report|library_chatter)\\.cpp$")
add_executable(fb_desktop ${FB_DESKTOP_SOURCES})
target_link_libraries(fb_desktop PRIVATE fb_desktop_core fb_host_link fb_session
                      PkgConfig::FB_SDL2 PkgConfig::FB_SDL2_MIXER)

target_link_libraries(fb_test_links INTERFACE fb_host_link fb_desktop_core)
target_compile_definitions(fb_test_links INTERFACE FB_HOST_CLASSES_DIR="${FB_HOST_CLASSES}")

function(fb_desktop_add_test_dependency)
  if(TARGET fb_tests)
    add_dependencies(fb_tests fb_host_classes)
  endif()
endfunction()
cmake_language(DEFER CALL fb_desktop_add_test_dependency)
