# Outside libraries of the platform layer (runs inside orv_library, target orv_${name}).
find_package(PkgConfig REQUIRED)
pkg_check_modules(ORV_IMAGING REQUIRED IMPORTED_TARGET GLOBAL freetype2 libpng libturbojpeg)
target_link_libraries(orv_${name} PUBLIC PkgConfig::ORV_IMAGING)

# The SDL2 window and input live in a library of their own that only the
# program links, so tests and tools never need SDL or a display.
pkg_check_modules(ORV_SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
# Xlib itself, for the handler of a lost X display (SDL loads the same library).
pkg_check_modules(ORV_X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
file(GLOB orv_sdl_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/sdl/*.cpp)
add_library(orv_platform_sdl STATIC ${orv_sdl_sources})
target_include_directories(orv_platform_sdl PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orv_platform_sdl PUBLIC orv_${name} PkgConfig::ORV_SDL2 PkgConfig::ORV_X11)
