#pragma once

#include "data/tables.h"

#include <QList>
#include <QStringList>

// The lookup indexes of a base made elsewhere (copied from another installation, built by
// hand), which often lacks them: every lookup would then read its whole table.

// The wanted indexes that the base of connection n (numbered as for Set_Active_Base) lacks.
// An index is there when some index of its table begins with its columns in their order,
// whatever its name (column names compared as the engine compares them); an index wanted on a
// table the base does not hold is not missing. Reads only the schema; throws clsError.
QList<Required_Index> Missing_Indexes(int connection, const QList<Required_Index>& wanted);

// Creates the indexes in one transaction on connection n, each only when it is still missing
// once the write lock is held; rows are never changed. Throws clsError, leaving the base as it
// was.
void Create_Indexes(int connection, const QList<Required_Index>& indexes);

// The dish tables the table of bases (connection 3) lists, each once.
QStringList Listed_Dish_Tables();
