add_executable(bench_cards ${CMAKE_CURRENT_LIST_DIR}/bench_cards.cpp)
target_link_libraries(bench_cards PRIVATE kolmirt_costing benchmark::benchmark)
target_compile_definitions(bench_cards PRIVATE KOLMIRT_BENCH_TEMPLATES="${KOLMIRT_TEST_TEMPLATES}")
add_dependencies(bench_cards kolmirt_templates)
