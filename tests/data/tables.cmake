kolmirt_add_test(test_tables SOURCES test_tables.cpp LIBS kolmirt_data kolmirt_generator)
add_dependencies(test_tables kolmirt_make_bases)
target_compile_definitions(test_tables PRIVATE
  KOLMIRT_MAKE_BASES="$<TARGET_FILE:kolmirt_make_bases>"
  KOLMIRT_DEMO_SOURCE="${CMAKE_CURRENT_LIST_DIR}/../../demo")
