target_link_libraries(test_${label} PRIVATE orv_ppcbuild)

# flock() as NFS has it, for the program runs of tests/app/two_copies_test.cpp
# to preload: a plain library, without the sanitizers' hooks.
add_library(orv_flock_like_nfs MODULE ${dir}/flock_like_nfs/flock_like_nfs.c)
set_property(TARGET orv_flock_like_nfs PROPERTY COMPILE_OPTIONS -Wall -Wextra)
set_property(TARGET orv_flock_like_nfs PROPERTY LINK_OPTIONS "")
target_link_libraries(orv_flock_like_nfs PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test_${label} orv_flock_like_nfs)
target_compile_definitions(test_${label} PRIVATE ORV_FLOCK_LIKE_NFS="$<TARGET_FILE:orv_flock_like_nfs>")
