target_link_libraries(bench_${name} PRIVATE orv_ppcbuild)
