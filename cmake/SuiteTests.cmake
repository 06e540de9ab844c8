# One CTest test per GoogleTest suite. A process per test cost more than the
# tests themselves (a sanitizer build takes most of a second to start), so a
# suite's tests run together, in the order they are written. A suite named in
# ORV_SUITE_SHARDS (Suite=N) runs as N tests, SUITE/1 ... SUITE/N, side by side.
set(ORV_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListSuites.cmake)

# orv_suite_tests(TARGET LABEL label): after each build of TARGET, lists its
# suites into a file that CTest reads.
function(orv_suite_tests target)
  cmake_parse_arguments(arg "" "LABEL" "" ${ARGN})
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  string(REPLACE ";" "," shards "${ORV_SUITE_SHARDS}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${suites_file}"
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${target}>" "-DLABEL=${arg_LABEL}"
            "-DSHARDS=${shards}" "-DOUT=${suites_file}" -P "${ORV_LIST_SUITES_SCRIPT}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
