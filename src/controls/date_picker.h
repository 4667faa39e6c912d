#pragma once

#include <QDate>
#include <QDateEdit>

// The date picker of the windows: a date edit with a drop-down calendar, showing the day in
// the Russian short form (dd.MM.yyyy). Its value is a date of day precision; it starts with
// today's date.
class clsDate_Picker : public QDateEdit
{
    Q_OBJECT
public:
    explicit clsDate_Picker(QWidget* parent = nullptr);

    QDate Value() const { return date(); }
    // An invalid date is ignored and the value stays.
    void Set_Value(const QDate& value);
};
