# The page benchmarks run the form in the whole program, in-process, with the
# tests' reset of its global records and the data step's catalogue files.
if(TARGET orv_testsupport)
  target_link_libraries(bench_orbit_form PRIVATE orv_testsupport)
  target_compile_definitions(bench_orbit_form PRIVATE ORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                      ORV_BUILD_DIR="${PROJECT_BINARY_DIR}")
else()
  set_target_properties(bench_orbit_form PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
