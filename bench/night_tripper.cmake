# The NightTripper runs in the whole program, in-process, with the tests'
# reset of its global records.
if(TARGET orv_testsupport)
  target_link_libraries(bench_night_tripper PRIVATE orv_testsupport)
else()
  set_target_properties(bench_night_tripper PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
