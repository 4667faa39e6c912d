kolmirt_add_test(test_calc_app TEMPLATES
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_calc_app.cpp
  LIBS kolmirt_costing)

kolmirt_add_test(test_shown_workbook TEMPLATES
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_shown_workbook.cpp
  LIBS kolmirt_costing)
