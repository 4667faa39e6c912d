# Converts flat OpenDocument spreadsheets into legacy Excel templates with the office's own
# converter. Arguments: SOFFICE, PROFILE (a folder of the build tree, so a running office of
# the user is never involved), OUT_DIR, SOURCES (a list of .fods files).

file(MAKE_DIRECTORY ${OUT_DIR} ${PROFILE}/user)
set(registry ${PROFILE}/user/registrymodifications.xcu)
if(NOT EXISTS ${registry})
  # Without it the first-start steps cost about a second on every conversion.
  file(WRITE ${registry} [=[<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>99.0</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
]=])
endif()

string(REPLACE "%" "%25" profile_url "${PROFILE}")
string(REPLACE " " "%20" profile_url "${profile_url}")
execute_process(
  COMMAND ${SOFFICE} -env:UserInstallation=file://${profile_url} --headless --invisible --norestore --nologo
          --convert-to "xlt:MS Excel 97 Vorlage/Template" --outdir ${OUT_DIR} ${SOURCES}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 180)

foreach(source IN LISTS SOURCES)
  get_filename_component(name ${source} NAME_WE)
  set(target ${OUT_DIR}/${name}.xlt)
  # The converter reports success even when it wrote nothing.
  if(NOT result EQUAL 0 OR NOT EXISTS ${target} OR ${source} IS_NEWER_THAN ${target})
    message(FATAL_ERROR "Converting ${source} into ${target} failed (${result}):\n${output}")
  endif()
endforeach()
