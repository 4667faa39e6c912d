add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE kolmirt_app kolmirt_generator benchmark::benchmark Qt6::Widgets Qt6::Sql)
# Runs on copies of the demo bases the build lays out.
target_compile_definitions(bench_startup PRIVATE "KOLMIRT_DEMO_BASES=\"${KOLMIRT_DEMO_BASES}\"")
add_dependencies(bench_startup kolmirt_demo_bases)
