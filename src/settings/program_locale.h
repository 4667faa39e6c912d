#pragma once

#include <QString>

#include <optional>

// The program's one locale for numbers and dates: Russian (Russia), whatever the system's
// language settings say. Sets QLocale's default and nothing else; call it once at start,
// before any number or date is shown or read. Numbers shown to the user use QLocale().
void Use_Program_Locale();

// A number typed by the user or stored by hand: blanks around it are ignored, the decimal
// separator may be the comma or the point, an exponent is allowed; group separators are not
// (a comma is always decimal). Empty, non-numeric, infinite and NaN texts give no value.
std::optional<double> Text_To_Number(const QString& text);
