target_link_libraries(fuzz_${name} PRIVATE orv_ppcbuild)
