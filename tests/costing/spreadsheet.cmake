kolmirt_add_test(test_calc_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_calc_app.cpp
  LIBS kolmirt_costing)
target_compile_definitions(test_calc_app PRIVATE KOLMIRT_TEST_TEMPLATES="${KOLMIRT_TEST_TEMPLATES}")
add_dependencies(test_calc_app kolmirt_templates)

kolmirt_add_test(test_shown_workbook
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_shown_workbook.cpp
  LIBS kolmirt_costing)
target_compile_definitions(test_shown_workbook PRIVATE KOLMIRT_TEST_TEMPLATES="${KOLMIRT_TEST_TEMPLATES}")
add_dependencies(test_shown_workbook kolmirt_templates)
