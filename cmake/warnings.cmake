# Project-wide compile flags: applied to our own targets through zelvano_options.
add_library(zelvano_options INTERFACE)
target_compile_options(zelvano_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(ZELVANO_WERROR)
  target_compile_options(zelvano_options INTERFACE -Werror)
endif()
if(CMAKE_UNITY_BUILD)
  # CI's sanitized build joins a folder's files into a few larger ones (CMAKE_UNITY_BUILD). There gcc takes
  # a file's own local types for a header's, and warns when a coroutine's frame holds one; and one file's
  # local names shadow another's. The plain build still checks both.
  target_compile_options(zelvano_options INTERFACE -Wno-subobject-linkage -Wno-shadow)
endif()
if(ZELVANO_SANITIZE)
  # -O1 keeps the sanitized tests (the simulation's among them) several times faster than an unoptimised
  # build while every report still points at its line.
  target_compile_options(zelvano_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -O1)
  target_link_options(zelvano_options INTERFACE -fsanitize=address,undefined)
endif()

if(ZELVANO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZELVANO_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every library the fuzzers reach is instrumented for coverage and checked by the sanitizers; only the
  # fuzz executables link libFuzzer's main.
  target_compile_options(zelvano_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zelvano_options INTERFACE -fsanitize=address,undefined)
endif()

# For a target whose files keep file-local helpers of the same names: they are never joined in a unity
# build (CI's sanitized and fuzz builds), where those names would clash.
function(zelvano_files_apart target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()

# Adds a library made of every .cpp in the calling folder.
function(zelvano_folder_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC zelvano_options ${ARGN})
endfunction()

# Adds one GoogleTest executable made of every .cpp in the calling folder.
function(zelvano_folder_tests name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # Where a test finds the source tree's files: __FILE__ is relative when ccache rewrites paths.
  target_compile_definitions(${name} PRIVATE ZELVANO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE zelvano_options GTest::gtest GTest::gtest_main GTest::gmock ${ARGN})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
