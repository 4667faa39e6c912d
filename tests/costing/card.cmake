kolmirt_add_test(test_card_figures
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_card_figures.cpp
  LIBS kolmirt_costing)

kolmirt_add_test(test_preview_calc TEMPLATES
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_preview_calc.cpp
  LIBS kolmirt_costing)

kolmirt_add_test(test_start_excel
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_start_excel.cpp
  LIBS kolmirt_costing)
