# The scope tests serve mounts from the simulator on pseudo-terminals.
target_link_libraries(test_${label} PRIVATE orv_mountsim)
# The mountsim command is run as a user runs it.
add_dependencies(test_${label} mountsim)
