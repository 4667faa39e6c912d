# The spreadsheet templates, built from their flat OpenDocument sources by the office.

find_program(KOLMIRT_SOFFICE soffice PATHS /usr/lib/libreoffice/program REQUIRED)

set(sources ${CMAKE_CURRENT_LIST_DIR}/calc.fods ${CMAKE_CURRENT_LIST_DIR}/menucalc.fods ${CMAKE_CURRENT_LIST_DIR}/trebovanie.fods)
set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/templates)
set(templates ${out_dir}/calc.xlt ${out_dir}/menucalc.xlt ${out_dir}/trebovanie.xlt)

add_custom_command(
  OUTPUT ${templates}
  COMMAND ${CMAKE_COMMAND}
          -DSOFFICE=${KOLMIRT_SOFFICE}
          -DPROFILE=${CMAKE_CURRENT_BINARY_DIR}/templates_office_profile
          -DOUT_DIR=${out_dir}
          "-DSOURCES=${sources}"
          -P ${CMAKE_CURRENT_LIST_DIR}/convert.cmake
  DEPENDS ${sources} ${CMAKE_CURRENT_LIST_DIR}/convert.cmake
  COMMENT "Converting the spreadsheet templates"
  VERBATIM)

add_custom_target(kolmirt_templates ALL
  COMMAND ${CMAKE_COMMAND} "-DFILES=${templates}" "-DDESTINATION=${KOLMIRT_DEMO_BASES}/Шаблоны"
          -P ${CMAKE_CURRENT_LIST_DIR}/copy_missing.cmake
  DEPENDS ${templates} ${CMAKE_CURRENT_LIST_DIR}/copy_missing.cmake
  COMMENT "Placing the spreadsheet templates into the demo bases"
  VERBATIM)

# Tests open the templates as built, never the demo copies.
set(KOLMIRT_TEST_TEMPLATES ${out_dir} CACHE INTERNAL "Folder of the built spreadsheet templates")
