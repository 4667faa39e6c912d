add_executable(bench_open_query ${CMAKE_CURRENT_LIST_DIR}/bench_open_query.cpp)
target_link_libraries(bench_open_query PRIVATE kolmirt_generator kolmirt_data SQLite::SQLite3 benchmark::benchmark Qt6::Core)
