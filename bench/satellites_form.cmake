# The form runs in the whole program, in-process, with the tests' reset of
# its global records; the Earth pictures come from the data step's bitmaps/.
if(TARGET orv_testsupport)
  target_link_libraries(bench_satellites_form PRIVATE orv_testsupport)
  target_compile_definitions(bench_satellites_form PRIVATE ORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                         ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
else()
  set_target_properties(bench_satellites_form PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
