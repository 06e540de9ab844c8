# The form runs in the whole program, in-process, with the tests' reset of
# its global records; the world picture comes from the data step's bitmaps/.
if(TARGET orv_testsupport)
  target_link_libraries(bench_day_night PRIVATE orv_testsupport)
  target_compile_definitions(bench_day_night PRIVATE ORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                     ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
else()
  set_target_properties(bench_day_night PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
