kolmirt_add_test(test_card_figures
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_card_figures.cpp
  LIBS kolmirt_costing)

kolmirt_add_test(test_preview_calc
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_preview_calc.cpp
  LIBS kolmirt_costing)
target_compile_definitions(test_preview_calc PRIVATE KOLMIRT_TEST_TEMPLATES="${KOLMIRT_TEST_TEMPLATES}")
add_dependencies(test_preview_calc kolmirt_templates)

kolmirt_add_test(test_start_excel
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_start_excel.cpp
  LIBS kolmirt_costing)
