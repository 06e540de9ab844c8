# The start runs the whole program in-process, with the tests' reset of its
# global records between starts.
if(TARGET orv_testsupport)
  target_link_libraries(bench_startup PRIVATE orv_testsupport)
else()
  set_target_properties(bench_startup PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
target_compile_definitions(bench_startup PRIVATE ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
