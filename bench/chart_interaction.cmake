target_compile_definitions(bench_${name} PRIVATE ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
target_link_libraries(bench_${name} PRIVATE orv_chartshot)
