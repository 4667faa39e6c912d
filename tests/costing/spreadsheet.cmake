kolmirt_add_test(test_calc_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_calc_app.cpp
  LIBS kolmirt_costing)
target_compile_definitions(test_calc_app PRIVATE KOLMIRT_TEST_TEMPLATES="${KOLMIRT_TEST_TEMPLATES}")
add_dependencies(test_calc_app kolmirt_templates)
