# The renderer draws with OpenGL ES 2.0 through EGL (Mesa; the software
# rasteriser where there is no graphics card).
pkg_check_modules(FB_GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(FB_EGL REQUIRED IMPORTED_TARGET egl)
target_link_libraries(engine PUBLIC PkgConfig::FB_GLES PkgConfig::FB_EGL)
