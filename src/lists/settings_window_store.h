#pragma once

#include <QList>
#include <QString>

// What the settings window reads from the costing database: the units of EDI_Table
// (connection 1) for the recalculation unit. Engine errors are thrown as clsError.

struct Unit_Row
{
    qlonglong ID = 0;
    // "Pref", the unit's short name.
    QString Pref;
};

// Every unit in stored order (the order of "ID").
QList<Unit_Row> Read_Unit_Rows();
