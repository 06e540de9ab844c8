# Xlib, to move the keyboard focus on the virtual display; XTest, to press
# keys and buttons as a user does.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ORV_XTST REQUIRED IMPORTED_TARGET xtst x11)
target_link_libraries(test_${label} PRIVATE PkgConfig::ORV_XTST)
