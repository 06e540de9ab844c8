target_compile_definitions(bench_${name} PRIVATE ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
