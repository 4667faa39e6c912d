# Copies the built templates into the demo templates folder, leaving templates already
# there (perhaps edited by the user) as they are. Arguments: FILES, DESTINATION.

file(MAKE_DIRECTORY ${DESTINATION})
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  if(NOT EXISTS ${DESTINATION}/${name})
    file(COPY ${file} DESTINATION ${DESTINATION})
  endif()
endforeach()
