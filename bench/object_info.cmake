# The forms run in the whole program, in-process, with the tests' reset of
# its global records and their gathering of the built pictures.
target_compile_definitions(bench_object_info PRIVATE ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
if(TARGET orv_testsupport)
  target_link_libraries(bench_object_info PRIVATE orv_testsupport)
else()
  set_target_properties(bench_object_info PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
