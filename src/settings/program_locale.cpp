#include "settings/program_locale.h"

#include <QLocale>

#include <cmath>

void Use_Program_Locale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

std::optional<double> Text_To_Number(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // The C locale's only group separator is the comma, gone by now.
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
