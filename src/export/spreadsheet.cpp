#include "export/spreadsheet.h"

#include <limits>

int Column_Number(const QString& letters)
{
    if (letters.isEmpty())
        return 0;
    long long number = 0;
    for (const QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        number = number * 26 + (u - u'A' + 1);
        if (number > std::numeric_limits<int>::max())
            return 0;
    }
    return int(number);
}
