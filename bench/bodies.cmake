# libnova places the same bodies for the side-by-side timing; the benchmark is
# its only user (package libnova-dev).
find_library(ORV_LIBNOVA nova REQUIRED)
find_path(ORV_LIBNOVA_INCLUDE libnova/libnova.h REQUIRED)
target_include_directories(bench_bodies PRIVATE ${ORV_LIBNOVA_INCLUDE})
target_link_libraries(bench_bodies PRIVATE ${ORV_LIBNOVA})
