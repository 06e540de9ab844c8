target_link_libraries(test_${label} PRIVATE orv_monkey)
