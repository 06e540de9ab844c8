target_link_libraries(test_${label} PRIVATE orv_ppcbuild)
target_link_libraries(test_${label} PRIVATE orv_messierpics)
# The ppcbuild command is run as a user runs it.
add_dependencies(test_${label} ppcbuild)
