# libnova's apparent place of a star beside ours for the new-date timing
# (package libnova-dev).
find_library(ORV_LIBNOVA nova REQUIRED)
find_path(ORV_LIBNOVA_INCLUDE libnova/libnova.h REQUIRED)
target_include_directories(bench_reductions PRIVATE ${ORV_LIBNOVA_INCLUDE})
target_link_libraries(bench_reductions PRIVATE ${ORV_LIBNOVA})
