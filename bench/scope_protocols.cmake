# The position exchanges run against the simulated controllers on a pseudo-terminal.
target_link_libraries(bench_scope_protocols PRIVATE orv_mountsim)
