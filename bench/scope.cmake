# The position exchange runs against the mount simulator on a pseudo-terminal.
target_link_libraries(bench_scope PRIVATE orv_mountsim)
