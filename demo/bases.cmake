add_executable(kolmirt_make_bases ${CMAKE_CURRENT_LIST_DIR}/make_bases.cpp)
target_link_libraries(kolmirt_make_bases PRIVATE kolmirt_generator kolmirt_data kolmirt_server_choice Qt6::Core)

# The demo bases are made once; the tool leaves existing bases alone, so a user's changes to
# them survive rebuilds (remove the DB folder to have them made afresh from the sources).
file(GLOB KOLMIRT_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.tsv)
add_custom_target(kolmirt_demo_bases ALL
  COMMAND kolmirt_make_bases --demo ${KOLMIRT_DEMO_BASES} --source ${CMAKE_CURRENT_LIST_DIR}
  DEPENDS kolmirt_make_bases ${KOLMIRT_DEMO_SOURCES}
  COMMENT "Demo bases in ${KOLMIRT_DEMO_BASES}"
  VERBATIM
)
