# The office connection. The SDK ships the IDL only: the C++ headers of the office types
# used here are generated into the build tree at build time.

set(KOLMIRT_OFFICE_SDK_DIR /usr/lib/libreoffice/sdk CACHE PATH "Folder of the office SDK")

find_program(KOLMIRT_CPPUMAKER cppumaker PATHS ${KOLMIRT_OFFICE_SDK_DIR}/bin NO_DEFAULT_PATH REQUIRED)
find_path(KOLMIRT_UNO_INCLUDE_DIR sal/config.h PATHS /usr/include/libreoffice REQUIRED)

set(KOLMIRT_UNO_TYPES
  com.sun.star.awt.FontSlant
  com.sun.star.awt.FontWeight
  com.sun.star.awt.XWindow
  com.sun.star.awt.XWindow2
  com.sun.star.beans.PropertyValue
  com.sun.star.beans.XPropertySet
  com.sun.star.bridge.UnoUrlResolver
  com.sun.star.bridge.XUnoUrlResolver
  com.sun.star.connection.NoConnectException
  com.sun.star.connection.ConnectionSetupException
  com.sun.star.container.XEnumeration
  com.sun.star.container.XEnumerationAccess
  com.sun.star.document.MacroExecMode
  com.sun.star.frame.XComponentLoader
  com.sun.star.frame.XController
  com.sun.star.frame.XDesktop
  com.sun.star.frame.XFrame
  com.sun.star.frame.XModel
  com.sun.star.frame.XStorable
  com.sun.star.io.IOException
  com.sun.star.lang.DisposedException
  com.sun.star.lang.IllegalArgumentException
  com.sun.star.lang.XComponent
  com.sun.star.lang.XMultiComponentFactory
  com.sun.star.lang.XServiceInfo
  com.sun.star.sheet.FormulaResult
  com.sun.star.container.XNameAccess
  com.sun.star.sheet.XCalculatable
  com.sun.star.sheet.XCellRangeAddressable
  com.sun.star.sheet.XSheetCondition
  com.sun.star.sheet.XSheetConditionalEntries
  com.sun.star.sheet.XSheetConditionalEntry
  com.sun.star.style.XStyleFamiliesSupplier
  com.sun.star.sheet.XSpreadsheet
  com.sun.star.sheet.XSpreadsheetDocument
  com.sun.star.sheet.XSpreadsheetView
  com.sun.star.table.BorderLine2
  com.sun.star.table.BorderLineStyle
  com.sun.star.table.CellContentType
  com.sun.star.table.CellHoriJustify
  com.sun.star.table.TableBorder2
  com.sun.star.table.XCell
  com.sun.star.table.XCellRange
  com.sun.star.text.XText
  com.sun.star.uno.DeploymentException
  com.sun.star.uno.XAggregation
  com.sun.star.uno.XComponentContext
  com.sun.star.uno.XWeak
  com.sun.star.lang.XTypeProvider
  com.sun.star.util.XCloseable
  com.sun.star.util.XModifiable
  com.sun.star.util.XNumberFormats
  com.sun.star.util.XNumberFormatsSupplier
  com.sun.star.lang.Locale
  com.sun.star.container.XIndexAccess
  com.sun.star.container.XNamed
  com.sun.star.lang.XMultiServiceFactory
  com.sun.star.sheet.CellFlags
  com.sun.star.sheet.XCellRangeData
  com.sun.star.sheet.XCellRangeFormula
  com.sun.star.sheet.XSheetCellRangeContainer
  com.sun.star.sheet.XSpreadsheets
  com.sun.star.sheet.XCellRangesQuery
  com.sun.star.sheet.XSheetCellRanges
  com.sun.star.beans.XMultiPropertySet
  com.sun.star.document.XTypeDetection
  com.sun.star.frame.XLoadable
  com.sun.star.document.XActionLockable
)

set(KOLMIRT_UNO_HEADERS ${CMAKE_CURRENT_BINARY_DIR}/uno_headers)
set(KOLMIRT_UNO_STAMP ${KOLMIRT_UNO_HEADERS}/generated.stamp)
set(KOLMIRT_UNO_TYPE_ARGS)
foreach(type IN LISTS KOLMIRT_UNO_TYPES)
  list(APPEND KOLMIRT_UNO_TYPE_ARGS -T${type})
endforeach()
add_custom_command(
  OUTPUT ${KOLMIRT_UNO_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KOLMIRT_UNO_HEADERS}
  COMMAND ${KOLMIRT_CPPUMAKER} -Gc -O${KOLMIRT_UNO_HEADERS} ${KOLMIRT_UNO_TYPE_ARGS}
          ${KOLMIRT_OFFICE_PROGRAM_DIR}/types.rdb ${KOLMIRT_OFFICE_PROGRAM_DIR}/types/offapi.rdb
  COMMAND ${CMAKE_COMMAND} -E touch ${KOLMIRT_UNO_STAMP}
  DEPENDS ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Generating the UNO headers"
  VERBATIM)
add_custom_target(kolmirt_uno_headers DEPENDS ${KOLMIRT_UNO_STAMP})
add_dependencies(kolmirt_export kolmirt_uno_headers)

target_sources(kolmirt_export PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office.h ${CMAKE_CURRENT_LIST_DIR}/office.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office_parts.h ${CMAKE_CURRENT_LIST_DIR}/office_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office_profiles.cpp ${CMAKE_CURRENT_LIST_DIR}/office_watchdog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office_strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_app.h ${CMAKE_CURRENT_LIST_DIR}/calc_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_app_parts.h ${CMAKE_CURRENT_LIST_DIR}/calc_cells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_format.cpp)

# The UNO headers, definitions and libraries: private to the export, which alone talks to the
# office. A test or benchmark that reads documents back through the office links kolmirt_uno
# itself.
add_library(kolmirt_uno INTERFACE)
add_dependencies(kolmirt_uno kolmirt_uno_headers)
target_include_directories(kolmirt_uno SYSTEM INTERFACE
  ${KOLMIRT_UNO_HEADERS}
  ${KOLMIRT_UNO_INCLUDE_DIR}
  /usr/include/${CMAKE_LIBRARY_ARCHITECTURE}/libreoffice)
target_compile_definitions(kolmirt_uno INTERFACE LINUX UNX GCC CPPU_ENV=gcc3)
target_link_directories(kolmirt_uno INTERFACE ${KOLMIRT_OFFICE_SDK_DIR}/lib)
target_link_libraries(kolmirt_uno INTERFACE uno_sal uno_cppu uno_cppuhelpergcc3 uno_salhelpergcc3)
# The office libraries load their own dependencies from the program folder.
target_link_options(kolmirt_uno INTERFACE
  "LINKER:-rpath,${KOLMIRT_OFFICE_PROGRAM_DIR}"
  "LINKER:-rpath-link,${KOLMIRT_OFFICE_PROGRAM_DIR}")
target_link_libraries(kolmirt_export PRIVATE kolmirt_uno)
target_compile_definitions(kolmirt_export PRIVATE KOLMIRT_OFFICE_PROGRAM_DIR="${KOLMIRT_OFFICE_PROGRAM_DIR}")
