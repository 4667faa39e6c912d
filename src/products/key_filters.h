#pragma once

#include <QString>

class QLineEdit;

// Lets only the given characters be typed into the text box: every other character typed (a
// code above 26: not Backspace, Enter or the other control keys) is discarded. An empty
// `allowed` lets everything through again. The filter lives with the text box.
void Allow_Only(QLineEdit* edit, const QString& allowed);

// The characters of the numeric editors: prices and supplier markups are not negative, markup
// rules may be.
inline const QString Unsigned_Number_Keys = QStringLiteral("0123456789,");
inline const QString Signed_Number_Keys = QStringLiteral("-0123456789,");
