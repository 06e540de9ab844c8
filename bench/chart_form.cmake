target_compile_definitions(bench_${name} PRIVATE ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
target_link_libraries(bench_${name} PRIVATE orv_chartshot)
# The opening runs the whole program in-process with the tests' reset of its records.
if(TARGET orv_testsupport)
  target_link_libraries(bench_${name} PRIVATE orv_testsupport)
  target_compile_definitions(bench_${name} PRIVATE ORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
else()
  set_target_properties(bench_${name} PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
