kolmirt_add_test(test_card_figures
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_card_figures.cpp
  LIBS kolmirt_costing)
