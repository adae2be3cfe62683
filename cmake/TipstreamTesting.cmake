# Helpers shared by every test folder.
if(TIPSTREAM_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# tipstream_gtest(<name> SOURCES ... LIBS ... [ENVIRONMENT ...])
# Builds one GoogleTest binary and registers each of its tests with CTest.
function(tipstream_gtest name)
  if(NOT TIPSTREAM_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TIPSTREAM_BIN=${CMAKE_BINARY_DIR}/bin;TIPSTREAM_SOURCE=${CMAKE_SOURCE_DIR};${T_ENVIRONMENT}"
    DISCOVERY_TIMEOUT 60)
endfunction()
