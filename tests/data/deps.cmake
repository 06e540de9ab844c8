target_link_libraries(test_${label} PRIVATE orv_ppcbuild)
target_link_libraries(test_${label} PRIVATE orv_chartshot)
# Roads with a mount serve an LX200 from the simulator on a pseudo-terminal.
target_link_libraries(test_${label} PRIVATE orv_mountsim)
# The catlookup command is run as a user runs it.
add_dependencies(test_${label} catlookup)
