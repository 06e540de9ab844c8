# orv_unity(target): with ORV_UNITY, the target's sources are compiled
# ORV_UNITY_BATCH at a time as one unit (CMake's unity build).
function(orv_unity target)
  if(ORV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORV_UNITY_BATCH})
    # GCC warns about a type of an anonymous namespace used in a file that is
    # not the unit's main file; each such type is still local to its unit.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# orv_program_pch_library(): with ORV_PCH, the object library whose
# precompiled standard headers (ORV_PCH_PROGRAM_HEADERS) every library of
# the program reuses: in the default build, where each source is compiled
# alone, a third of the program's compile time. One copy for
# all: a copy per library costs a compile each and holds the same headers.
# Called in the top folder, so that it has the libraries' flags (a
# precompiled header is used only with the flags it was made with). The
# tools go without: GCC 12 at -O3 reports false overflows in their string
# sums with it. A build of one unit a library (ORV_UNITY) goes without too:
# it reads the headers once a library anyway, and the copy saved it nothing.
function(orv_program_pch_library)
  if(ORV_PCH AND NOT ORV_UNITY)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/program_pch.cpp CONTENT "// the program's precompiled headers\n")
    add_library(orv_program_pch OBJECT ${PROJECT_BINARY_DIR}/program_pch.cpp)
    target_precompile_headers(orv_program_pch PRIVATE ${ORV_PCH_PROGRAM_HEADERS})
  endif()
endfunction()

# orv_program_pch(target...): the targets read the program's precompiled
# standard headers (where orv_program_pch_library made them).
function(orv_program_pch)
  if(TARGET orv_program_pch)
    foreach(target IN LISTS ARGN)
      target_precompile_headers(${target} REUSE_FROM orv_program_pch)
    endforeach()
  endif()
endfunction()

# orv_library(name DIR dir... [DEPS target...])
# One static library per folder; its sources are the folder's *.cpp (not its
# subfolders: a subfolder with a library of its own, such as platform/core/,
# or an executable's folder, such as app/main/, stays out).
function(orv_library name)
  cmake_parse_arguments(ARG "" "" "DIR;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIR)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/orv_${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    list(APPEND sources ${stub})
  endif()
  add_library(orv_${name} STATIC ${sources})
  target_include_directories(orv_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  orv_unity(orv_${name})
  orv_program_pch(orv_${name})
  if(ARG_DEPS)
    target_link_libraries(orv_${name} PUBLIC ${ARG_DEPS})
  endif()
  # A folder's outside libraries: deps.cmake links them to orv_${name}.
  foreach(dir IN LISTS ARG_DIR)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/deps.cmake)
      include(${PROJECT_SOURCE_DIR}/${dir}/deps.cmake)
    endif()
  endforeach()
endfunction()

# orv_restrict_false_report([FILES file...] [TARGETS target...]): GCC
# before 13 at -O3 (the release build) reports overlapping copies inside
# std::string's own assign and operator+, a fault of that compiler (GCC bug
# 105329): a plain `reply = "#"` is enough. -Wrestrict goes off for the
# files, or the targets (a test program, compiled as one unit), where such a
# report stands (a build at -O3 with it on names them), and stays on for
# every other file. Called by the CMakeLists.txt that builds them.
function(orv_restrict_false_report)
  cmake_parse_arguments(arg "" "" "FILES;TARGETS" ${ARGN})
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
    return()
  endif()
  if(arg_FILES)
    set_property(SOURCE ${arg_FILES} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
  endif()
  foreach(target IN LISTS arg_TARGETS)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endforeach()
endfunction()
