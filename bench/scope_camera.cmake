# The form runs in the whole program, in-process, with the tests' reset of
# its global records.
if(TARGET orv_testsupport)
  target_link_libraries(bench_scope_camera PRIVATE orv_testsupport)
else()
  set_target_properties(bench_scope_camera PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
