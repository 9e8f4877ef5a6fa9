# The JNI bridge's tests run against a real JVM: small Java classes are compiled
# during the build, and the test binary links libjvm.
#   java-test-classes/classpath: on the test JVM's -Djava.class.path
#   java-test-classes/loader:    reachable only through a class loader a test makes
set(FB_JAVA_TEST_CLASSES ${CMAKE_BINARY_DIR}/java-test-classes)
file(GLOB_RECURSE FB_JAVA_CLASSPATH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/java/classpath/*.java)
file(GLOB_RECURSE FB_JAVA_LOADER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/java/loader/*.java)

set(FB_JAVAC_FLAGS -encoding UTF-8 -Xlint:all -Werror)
add_custom_command(
  OUTPUT ${FB_JAVA_TEST_CLASSES}/stamp
  # Start clean so that a removed source leaves no stale class behind.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${FB_JAVA_TEST_CLASSES}/classpath ${FB_JAVA_TEST_CLASSES}/loader
  COMMAND ${Java_JAVAC_EXECUTABLE} ${FB_JAVAC_FLAGS} -d ${FB_JAVA_TEST_CLASSES}/classpath ${FB_JAVA_CLASSPATH_SOURCES}
  COMMAND ${Java_JAVAC_EXECUTABLE} ${FB_JAVAC_FLAGS} -cp ${FB_JAVA_TEST_CLASSES}/classpath
          -d ${FB_JAVA_TEST_CLASSES}/loader ${FB_JAVA_LOADER_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${FB_JAVA_TEST_CLASSES}/stamp
  DEPENDS ${FB_JAVA_CLASSPATH_SOURCES} ${FB_JAVA_LOADER_SOURCES}
  COMMENT "Compiling the Java test classes"
  VERBATIM)
add_custom_target(fb_java_test_classes DEPENDS ${FB_JAVA_TEST_CLASSES}/stamp)

# libjvm: FindJNI's JAVA_JVM_LIBRARY, else the JDK's usual place.
if(JAVA_JVM_LIBRARY)
  set(FB_LIBJVM ${JAVA_JVM_LIBRARY})
elseif(EXISTS "$ENV{JAVA_HOME}/lib/server/libjvm.so")
  set(FB_LIBJVM $ENV{JAVA_HOME}/lib/server/libjvm.so)
else()
  message(FATAL_ERROR "libjvm.so not found: set JAVA_HOME to the JDK")
endif()
get_filename_component(FB_LIBJVM_DIR ${FB_LIBJVM} DIRECTORY)

target_link_libraries(fb_test_links INTERFACE ${FB_LIBJVM})
# libjvm is not on the loader's search path; the test binary carries its folder.
target_link_options(fb_test_links INTERFACE "LINKER:-rpath,${FB_LIBJVM_DIR}")
target_compile_definitions(fb_test_links INTERFACE
  FB_JAVA_TEST_CLASSPATH="${FB_JAVA_TEST_CLASSES}/classpath"
  FB_JAVA_TEST_LOADER_CLASSES="${FB_JAVA_TEST_CLASSES}/loader")

# fb_tests is defined by a later fragment; hook the class compilation onto it
# once every fragment has been read.
function(fb_jni_add_test_dependency)
  if(TARGET fb_tests)
    add_dependencies(fb_tests fb_java_test_classes)
  endif()
endfunction()
cmake_language(DEFER CALL fb_jni_add_test_dependency)
