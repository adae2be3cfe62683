# Helpers shared by every test folder.
if(TIPSTREAM_TESTS)
  enable_testing()
  find_package(GTest)
  tipstream_require(GTest_FOUND "GoogleTest" "googletest libgtest-dev libgmock-dev")
  include(GoogleTest)
endif()

# tipstream_gtest(<name> SOURCES ... LIBS ... [ENVIRONMENT NAME=VALUE ...]
#                 [COST <seconds>])
# Builds one GoogleTest binary and registers each of its tests with CTest.
# TIPSTREAM_BIN (the built programs), TIPSTREAM_SOURCE and the ENVIRONMENT
# entries are set in the test's environment when it starts, unless they are
# set already (a list-valued ENVIRONMENT property does not survive test
# discovery, so the binary sets them itself). COST, about the seconds its
# longest test takes, makes `ctest -j` start its tests before the quick
# ones, also where ctest has no times of an earlier run: a long test begun
# last would hold up the whole suite.
function(tipstream_gtest name)
  if(NOT TIPSTREAM_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "COST" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  set(entries "TIPSTREAM_BIN=${CMAKE_BINARY_DIR}/bin" "TIPSTREAM_SOURCE=${CMAKE_SOURCE_DIR}" ${T_ENVIRONMENT})
  set(setters "")
  foreach(entry ${entries})
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} key)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 value)
    string(APPEND setters "    setenv(\"${key}\", \"${value}\", 0);\n")
  endforeach()
  set(env_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cpp)
  file(GENERATE OUTPUT ${env_source} CONTENT
"#include <cstdlib>\nnamespace {\nstruct TestEnvironment {\n  TestEnvironment() {\n${setters}  }\n} testEnvironment;\n}\n")
  add_executable(${name} ${T_SOURCES} ${env_source})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tipstream_test_support GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TIPSTREAM_BIN_DIR="${CMAKE_BINARY_DIR}/bin" TIPSTREAM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(properties "")
  if(T_COST)
    set(properties PROPERTIES COST ${T_COST})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    ${properties})
endfunction()

# tipstream_gtest_each(LIBS ... [ENVIRONMENT NAME=VALUE ...]
#                      [COSTS <name>_test=<seconds> ...])
# Every <name>_test.cpp in the calling folder becomes its own test binary
# <folder>_<name>_test, so that folders grow without editing this list; the
# COSTS of the slow ones are their binaries' COST (see tipstream_gtest).
# Every <name>_fuzz.cpp becomes a libFuzzer target when TIPSTREAM_FUZZ is on.
function(tipstream_gtest_each)
  cmake_parse_arguments(T "" "" "LIBS;ENVIRONMENT;COSTS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(TIPSTREAM_TESTS AND NOT TIPSTREAM_FUZZ)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(entry ${T_COSTS})
      string(REGEX REPLACE "=.*" "" stem "${entry}")
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
        message(FATAL_ERROR "COSTS names ${stem}, which is not a test of ${folder}")
      endif()
    endforeach()
    foreach(src ${tests})
      get_filename_component(stem ${src} NAME_WE)
      set(cost "")
      foreach(entry ${T_COSTS})
        if(entry MATCHES "^${stem}=(.+)$")
          set(cost ${CMAKE_MATCH_1})
        endif()
      endforeach()
      tipstream_gtest(${folder}_${stem} SOURCES ${src} LIBS ${T_LIBS} ENVIRONMENT ${T_ENVIRONMENT}
        COST ${cost})
    endforeach()
  endif()
  if(TIPSTREAM_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
    foreach(src ${fuzzers})
      get_filename_component(stem ${src} NAME_WE)
      add_executable(${stem} ${src})
      target_link_libraries(${stem} PRIVATE ${T_LIBS} tipstream_test_support)
      target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    endforeach()
  endif()
endfunction()
