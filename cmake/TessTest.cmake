# tess_add_test(tst_<folder>_<name> SOURCES <files...> LIBS <targets...> [TIMEOUT s])
# One QTest executable per test file, run headless by CTest and labelled with its folder,
# so that `ctest -L desktop` runs one folder's tests.
function(tess_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT name MATCHES "^tst_${folder}_")
    message(FATAL_ERROR "test ${name} in tests/${folder} must be named tst_${folder}_<name>")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  # TestMain.h (TESS_TEST_MAIN) for every test, fixtures or not.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${folder}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSELLAN_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
