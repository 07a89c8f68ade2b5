# Qt adds each test's own build and source folder as macros that its test headers read, which
# would give every test a different precompiled header. They serve QFINDTESTDATA only, which the
# tests do not use; the tests find their files through CRV_BIN_DIR and CRV_TEST_TMP.
if(TARGET Qt6::Test)
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
endif()
set(CRV_TEST_COMPILE_OPTIONS -O0)

# crv_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l])
# One QtTest executable per area; every test runs headless with its own settings folder.
function(crv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Test code is compiled for speed of building, not of running: the code under test is in the
  # optimised libraries. The tests share one precompiled header (crv_precompile_headers).
  target_compile_options(${name} PRIVATE ${CRV_TEST_COMPILE_OPTIONS})
  set_target_properties(${name} PROPERTIES CRV_TEST ON)
  target_link_libraries(${name} PRIVATE crv_testsupport Qt6::Test ${T_LIBS})
  if(CRV_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/SanitizedClient.cpp)
    target_link_libraries(${name} PRIVATE crv_fb)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    # QtTest stops a function after 5 minutes; a loaded machine may need longer, and ctest's own
    # limit below still ends a test that hangs.
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CRV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;QTEST_FUNCTION_TIMEOUT=900000"
    TIMEOUT 900)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
