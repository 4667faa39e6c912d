/*
 * Sets the process-wide locale that a plain QLocale() takes.
 */
#include "settings/program_locale.h"

#include <QLocale>

void Use_Program_Locale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
