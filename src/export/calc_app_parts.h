#pragma once

#include "export/spreadsheet.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Any.hxx>

#include <QString>
#include <QVariant>

// What the files of the office's spreadsheet operations share (calc_app.cpp, calc_cells.cpp,
// calc_format.cpp).
namespace Calc_Parts {

// Error numbers of the spreadsheet calls, as the exports' error boxes show them.
constexpr long File_Not_Found = 53;
constexpr long File_Access_Error = 75;
constexpr long Call_Failed = 1004;

com::sun::star::beans::PropertyValue Property(const char* name, const com::sun::star::uno::Any& value);

// The letters of a column number (1 is "A").
QString Column_Letters(int column);
// The number of a column given by letters; a letter text that names none is refused.
int Column_Of(const QString& column);
// "A1" or "A1:B2".
QString Area_Text(const clsCell_Area& a);

// A value written into a cell as a number, not as text.
bool Is_Number(const QVariant& value);

}
