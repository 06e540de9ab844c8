# Outside libraries of the platform layer (runs inside orv_library, target orv_${name}).
find_package(PkgConfig REQUIRED)
pkg_check_modules(ORV_IMAGING REQUIRED IMPORTED_TARGET GLOBAL freetype2 libpng libturbojpeg)
target_link_libraries(orv_${name} PUBLIC PkgConfig::ORV_IMAGING)

# The SDL2 window and input live in a library of their own that only the
# program links, so tests and tools never need SDL or a display. It takes
# SDL's headers only: the program loads SDL (and with it Xlib, whose
# handler of a lost X display it sets) when a window is wanted
# (platform/sdl/sdl_library.h).
pkg_check_modules(ORV_SDL2 REQUIRED sdl2)
pkg_check_modules(ORV_X11 REQUIRED x11)
file(GLOB orv_sdl_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/sdl/*.cpp)
add_library(orv_platform_sdl STATIC ${orv_sdl_sources})
target_include_directories(orv_platform_sdl PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(orv_platform_sdl SYSTEM PRIVATE ${ORV_SDL2_INCLUDE_DIRS} ${ORV_X11_INCLUDE_DIRS})
target_compile_options(orv_platform_sdl PRIVATE ${ORV_SDL2_CFLAGS_OTHER} ${ORV_X11_CFLAGS_OTHER})
target_link_libraries(orv_platform_sdl PUBLIC orv_${name} ${CMAKE_DL_LIBS})
