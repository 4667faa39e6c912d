#pragma once

// Text_To_Number, which reads numbers typed by the user or stored by hand, is one of the
// readers of model/value_reader.h.
#include "model/value_reader.h"

// The program's one locale for numbers and dates: Russian (Russia), whatever the language
// settings of the desktop say. Sets QLocale's default and nothing else; call it once at start,
// before any number or date is shown or read. Numbers shown to the user use QLocale().
void Use_Program_Locale();
