# The engine layer: one static library from every source under engine/.
file(GLOB_RECURSE FB_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
add_library(engine STATIC ${FB_ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(engine PUBLIC PNG::PNG ZLIB::ZLIB Freetype::Freetype pugixml::pugixml nlohmann_json::nlohmann_json)
