# Outside libraries of the records (runs inside orv_library, target orv_${name}):
# zlib's CRC-32 is the settings file's check word, and the catalogue files'.
find_package(ZLIB REQUIRED)
target_link_libraries(orv_${name} PUBLIC ZLIB::ZLIB)
