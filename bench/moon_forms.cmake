# The forms run in the whole program, in-process, with the tests' reset of
# its global records and their gathering of the built pictures.
target_compile_definitions(bench_moon_forms PRIVATE ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
if(TARGET orv_testsupport)
  target_link_libraries(bench_moon_forms PRIVATE orv_testsupport)
else()
  set_target_properties(bench_moon_forms PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
