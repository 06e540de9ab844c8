# Bitmap resources are found beside the program or, in a build tree, in the sources.
target_compile_definitions(orv_shell PRIVATE ORV_BITMAP_SOURCE_DIR="${PROJECT_SOURCE_DIR}/resources/bitmaps/")
