add_library(kolmirt_generator STATIC
  ${CMAKE_CURRENT_LIST_DIR}/large_set.h
  ${CMAKE_CURRENT_LIST_DIR}/large_set.cpp
)
target_include_directories(kolmirt_generator PUBLIC ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kolmirt_generator PUBLIC kolmirt_data Qt6::Core)
