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
  target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Library.hpp>")
endfunction()

function(razad_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} "${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp")
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_options(${name} PRIVATE ${RAZAD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Test.hpp>")
  target_compile_definitions(${name} PRIVATE
    RAZAD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RAZAD_VECTORS_DIR="${CMAKE_SOURCE_DIR}/tests/vectors")
  # Each test file compiles on its own: a helper in one file's anonymous
  # namespace can never meet another file's.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "RAZAD_RESOURCES=${CMAKE_SOURCE_DIR}/resources")
endfunction()
