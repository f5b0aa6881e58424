# Helpers shared by every target of the tree.
#
# razad_library(NAME DIR [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#   A static library made of every .cpp directly under DIR (and its subfolders
#   unless another library claims them through EXCLUDE). Files are globbed, so
#   adding a source file needs no edit here.
# razad_test(NAME DIR DEPS ...)
#   One GoogleTest executable of every .cpp under tests/DIR, registered with ctest.

set(RAZAD_WARNINGS -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports these from inside std::string and std::variant at -O1 and
  # above (false positives in the standard headers); clang keeps checking.
  list(APPEND RAZAD_WARNINGS -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow)
  # Unity builds include .cpp files into one another, so GCC takes types from
  # their anonymous namespaces for header types.
  list(APPEND RAZAD_WARNINGS -Wno-subobject-linkage)
endif()

if(RAZAD_WERROR)
  list(APPEND RAZAD_WARNINGS -Werror)
endif()

# One precompiled header for every library and one for every test program:
# each is compiled once, in its own small target, and the others reuse it.
# Reusing targets compile with the same options as these.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/stubs/razad_pch.cpp" CONTENT "// holds the shared precompiled header\n")
add_library(razad_pch_library STATIC "${CMAKE_BINARY_DIR}/stubs/razad_pch.cpp")
target_compile_options(razad_pch_library PRIVATE ${RAZAD_WARNINGS})
target_link_libraries(razad_pch_library PUBLIC nlohmann_json::nlohmann_json)
target_precompile_headers(razad_pch_library PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Library.hpp>")

# With clang, a precompiled header also carries the code of the inline
# functions and templates it holds (-fpch-codegen): that code is compiled once,
# from the header into an object that LINK_TARGET links, instead of once in
# every file that uses the header. Only where RAZAD_PCH_CODEGEN is set.
function(razad_pch_codegen pch_target link_target)
  if(NOT RAZAD_PCH_CODEGEN)
    return()
  endif()
  get_target_property(dir ${pch_target} BINARY_DIR)
  set(pch_dir "${dir}/CMakeFiles/${pch_target}.dir")
  set(source "${pch_dir}/cmake_pch.hxx.cxx")
  set_source_files_properties("${source}" TARGET_DIRECTORY ${pch_target} PROPERTIES COMPILE_OPTIONS -fpch-codegen)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(object "${pch_dir}/cmake_pch_code.o")
  # The header holds more code than any one program uses (and some that
  # refers to parts of libraries no program links): each function gets a
  # section of its own, and programs drop the sections nothing reaches
  # (--gc-sections, CMakeLists.txt).
  list(APPEND flags -ffunction-sections -fdata-sections)
  add_custom_command(OUTPUT "${object}"
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} -std=c++${CMAKE_CXX_STANDARD} -c "${pch_dir}/cmake_pch.hxx.pch" -o "${object}"
    DEPENDS "${pch_dir}/cmake_pch.hxx.pch"
    COMMENT "Compiling the code of ${pch_target}'s precompiled header")
  target_sources(${link_target} PRIVATE "${object}")
endfunction()

# razad_use_library_pch(TARGET): TARGET compiles with the libraries' header.
function(razad_use_library_pch target)
  target_precompile_headers(${target} REUSE_FROM razad_pch_library)
endfunction()

function(razad_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  # Sub-folders that are libraries of their own are left to them.
  foreach(sub IN LISTS RAZAD_LIBRARY_DIRS)
    if(NOT sub STREQUAL dir AND sub MATCHES "^${dir}/")
      list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${sub}/")
    endif()
  endforeach()
  if(NOT srcs)
    set(stub "${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp")
    file(CONFIGURE OUTPUT "${stub}" CONTENT "// ${name} has no sources yet\n")
    set(srcs "${stub}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${RAZAD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  razad_use_library_pch(${name})
endfunction()

# The test programs' header is compiled only where tests are built.
function(razad_define_test_pch)
  add_library(razad_pch_test STATIC "${CMAKE_BINARY_DIR}/stubs/razad_pch.cpp")
  target_include_directories(razad_pch_test PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_options(razad_pch_test PRIVATE ${RAZAD_WARNINGS})
  target_compile_definitions(razad_pch_test PRIVATE ${RAZAD_TEST_DEFINITIONS})
  target_link_libraries(razad_pch_test PUBLIC nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
  target_precompile_headers(razad_pch_test PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Test.hpp>")
endfunction()

# razad_use_test_pch(TARGET): TARGET compiles with the test programs' header.
function(razad_use_test_pch target)
  target_compile_definitions(${target} PRIVATE ${RAZAD_TEST_DEFINITIONS})
  target_precompile_headers(${target} REUSE_FROM razad_pch_test)
endfunction()

set(RAZAD_TEST_DEFINITIONS
  RAZAD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  RAZAD_VECTORS_DIR="${CMAKE_SOURCE_DIR}/tests/vectors")

# razad_test(NAME DIR DEPS libs... [SPLIT_OFF ENTRY FILTER ...]): one test
# program of the files in tests/DIR, run by ctest as NAME. Each SPLIT_OFF pair
# runs the tests that the gtest FILTER names (patterns joined by ':', none
# negative) as a ctest entry ENTRY of its own, less those of the pairs before
# it, and leaves them out of NAME's entry, so that the long parts of one
# program run side by side. A narrow pair followed by a broad one splits a
# group in two: the broad one takes the rest of it, whatever it holds.
function(razad_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;SPLIT_OFF" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} "${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp")
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_options(${name} PRIVATE ${RAZAD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  razad_use_test_pch(${name})
  # Each test file compiles on its own: a helper in one file's anonymous
  # namespace can never meet another file's.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  set(entries ${name})
  set(split_off "")
  list(LENGTH ARG_SPLIT_OFF count)
  set(i 0)
  while(i LESS count)
    math(EXPR next "${i} + 1")
    list(GET ARG_SPLIT_OFF ${i} entry)
    list(GET ARG_SPLIT_OFF ${next} filter)
    if(split_off STREQUAL "")
      add_test(NAME ${entry} COMMAND ${name} "--gtest_filter=${filter}")
      set(split_off "${filter}")
    else()
      add_test(NAME ${entry} COMMAND ${name} "--gtest_filter=${filter}-${split_off}")
      string(APPEND split_off ":${filter}")
    endif()
    list(APPEND entries ${entry})
    math(EXPR i "${i} + 2")
  endwhile()
  if(NOT split_off STREQUAL "")
    add_test(NAME ${name} COMMAND ${name} "--gtest_filter=-${split_off}")
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${entries} PROPERTIES TIMEOUT 300
    ENVIRONMENT "RAZAD_RESOURCES=${CMAKE_SOURCE_DIR}/resources")
endfunction()
