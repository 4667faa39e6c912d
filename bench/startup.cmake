add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE kolmirt_app kolmirt_generator benchmark::benchmark Qt6::Widgets Qt6::Sql)
