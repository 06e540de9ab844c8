target_link_libraries(test_${label} PRIVATE orv_ppcbuild)

# flock() as NFS has it, for the program runs of tests/app/two_copies_test.cpp
# to preload: a plain library, without the sanitizers' hooks.
add_library(orv_flock_like_nfs MODULE ${dir}/flock_like_nfs/flock_like_nfs.c)
set_property(TARGET orv_flock_like_nfs PROPERTY COMPILE_OPTIONS -Wall -Wextra)
set_property(TARGET orv_flock_like_nfs PROPERTY LINK_OPTIONS "")
target_link_libraries(orv_flock_like_nfs PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test_${label} orv_flock_like_nfs)
target_compile_definitions(test_${label} PRIVATE ORV_FLOCK_LIKE_NFS="$<TARGET_FILE:orv_flock_like_nfs>")

# Stops the program while the libraries start, before its main, for the runs
# of tests/app/start_signals_test.cpp to preload: a plain library too.
add_library(orv_stop_while_libraries_start MODULE ${dir}/stop_while_libraries_start/stop_while_libraries_start.c)
set_property(TARGET orv_stop_while_libraries_start PROPERTY COMPILE_OPTIONS -Wall -Wextra)
set_property(TARGET orv_stop_while_libraries_start PROPERTY LINK_OPTIONS "")
add_dependencies(test_${label} orv_stop_while_libraries_start)
target_compile_definitions(test_${label}
                           PRIVATE ORV_STOP_WHILE_LIBRARIES_START="$<TARGET_FILE:orv_stop_while_libraries_start>")
