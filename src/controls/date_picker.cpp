/*
 * Sets up a date edit with a calendar popup and drops invalid dates before they reach it.
 */
#include "controls/date_picker.h"

clsDate_Picker::clsDate_Picker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
}

void clsDate_Picker::Set_Value(const QDate& value)
{
    if (value.isValid())
        setDate(value);
}
