# Helpers shared by every test folder.
if(TIPSTREAM_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# tipstream_gtest(<name> SOURCES ... LIBS ...)
# Builds one GoogleTest binary and registers each of its tests with CTest.
function(tipstream_gtest name)
  if(NOT TIPSTREAM_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Where the built programs and the sources are, for the tests that need
  # them (a list-valued ENVIRONMENT does not survive test discovery).
  target_compile_definitions(${name} PRIVATE
    TIPSTREAM_BIN_DIR="${CMAKE_BINARY_DIR}/bin" TIPSTREAM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TIPSTREAM_BIN=${CMAKE_BINARY_DIR}/bin"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tipstream_gtest_each(LIBS ...)
# Every <name>_test.cpp in the calling folder becomes its own test binary
# <folder>_<name>_test, so that folders grow without editing this list.
# Every <name>_fuzz.cpp becomes a libFuzzer target when TIPSTREAM_FUZZ is on.
function(tipstream_gtest_each)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(TIPSTREAM_TESTS AND NOT TIPSTREAM_FUZZ)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(src ${tests})
      get_filename_component(stem ${src} NAME_WE)
      tipstream_gtest(${folder}_${stem} SOURCES ${src} LIBS ${T_LIBS})
    endforeach()
  endif()
  if(TIPSTREAM_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
    foreach(src ${fuzzers})
      get_filename_component(stem ${src} NAME_WE)
      add_executable(${stem} ${src})
      target_link_libraries(${stem} PRIVATE ${T_LIBS})
      target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    endforeach()
  endif()
endfunction()
