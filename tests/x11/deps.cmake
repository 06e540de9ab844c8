# Xlib, to move the keyboard focus on the virtual display.
target_link_libraries(test_${label} PRIVATE PkgConfig::ORV_X11)
