# The finder runs in the whole program, in-process, with the tests' reset of
# its global records; the picture is made by the Messier picture tool.
if(TARGET orv_testsupport)
  target_link_libraries(bench_finder PRIVATE orv_testsupport orv_messierpics)
  target_compile_definitions(bench_finder PRIVATE ORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
else()
  set_target_properties(bench_finder PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
