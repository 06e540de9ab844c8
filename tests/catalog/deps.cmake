target_link_libraries(test_${label} PRIVATE orv_ppcbuild)
target_link_libraries(test_${label} PRIVATE orv_messierpics)
